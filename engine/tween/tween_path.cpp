/*
 * Turns a list of waypoints into a curve that can be sampled at even speed. Build copies the
 * points and records the distance travelled at each sample; PointAt searches that table for a
 * fraction of the total length and evaluates the segment it falls in. Build has to run again
 * whenever the points or shape change.
 */
#include "engine/tween/tween_path.h"

#include <algorithm>

void TweenPath::Build(std::span<const Vec3> points, PathType type, bool closed, int resolution) {
    points_.assign(points.begin(), points.end());
    type_ = type;
    closed_ = closed && points_.size() > 1;
    // Distance grows evenly along a straight segment, so one sample is exact there.
    samples_ = type == PathType::Linear ? 1 : std::max(1, resolution);
    cumulative_.clear();
    // The leading zero gives one entry more than there are samples: 4 open points at resolution 10
    // make 31.
    cumulative_.push_back(0.0f);
    size_t segments = SegmentCount();
    Vec3 previous = points_.empty() ? Vec3(0.0f) : points_.front();
    for (size_t s = 0; s < segments; ++s) {
        for (int k = 1; k <= samples_; ++k) {
            Vec3 p = SegmentPoint(s, static_cast<float>(k) / static_cast<float>(samples_));
            cumulative_.push_back(cumulative_.back() + Math::Distance(previous, p));
            previous = p;
        }
    }
}

size_t TweenPath::SegmentCount() const {
    if (points_.size() < 2) return 0;
    return closed_ ? points_.size() : points_.size() - 1;
}

const Vec3& TweenPath::Point(long index) const {
    long n = static_cast<long>(points_.size());
    // The double remainder handles negative indices: with 4 points, -1 becomes 3 and 4 becomes 0.
    if (closed_) return points_[static_cast<size_t>(((index % n) + n) % n)];
    return points_[static_cast<size_t>(std::clamp(index, 0L, n - 1))];
}

Vec3 TweenPath::SegmentPoint(size_t index, float u) const {
    long i = static_cast<long>(index);
    const Vec3& p1 = Point(i);
    const Vec3& p2 = Point(i + 1);
    if (type_ == PathType::Linear) return Math::LerpUnclamped(p1, p2, u);
    long n = static_cast<long>(points_.size());
    // Open ends get a mirrored neighbour so the curve leaves and reaches them smoothly.
    Vec3 p0 = closed_ || i > 0 ? Point(i - 1) : p1 * 2.0f - p2;
    Vec3 p3 = closed_ || i + 2 < n ? Point(i + 2) : p2 * 2.0f - p1;
    float u2 = u * u, u3 = u2 * u;
    // Gives exactly p1 at u = 0 and p2 at u = 1, so neighbouring segments meet.
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}

Vec3 TweenPath::PointAt(float percent) const {
    if (points_.empty()) return Vec3(0.0f);
    float length = Length();
    // Covers a single point and points that all coincide.
    if (length <= 0.0f) return points_.front();
    float d = Math::Clamp01(percent) * length;
    auto it = std::lower_bound(cumulative_.begin(), cumulative_.end(), d);
    // At distance 0 the search returns entry 0; raising it to 1 keeps k - 1 valid.
    size_t k = static_cast<size_t>(std::max<std::ptrdiff_t>(1, it - cumulative_.begin()));
    k = std::min(k, cumulative_.size() - 1);
    float a = cumulative_[k - 1], b = cumulative_[k];
    float frac = b > a ? (d - a) / (b - a) : 0.0f;
    size_t sample = k - 1;
    size_t segment = sample / static_cast<size_t>(samples_);
    // With 10 samples, k = 24 and frac 0.5, sample 23 lies in segment 2 at u = 0.35.
    float u =
        (static_cast<float>(sample % static_cast<size_t>(samples_)) + frac) / static_cast<float>(samples_);
    return SegmentPoint(segment, u);
}
