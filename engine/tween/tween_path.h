#pragma once
// A polyline or Catmull-Rom curve through points, walked at constant speed by path tweens.
#include <span>
#include <vector>

#include "engine/math/math.h"
#include "engine/tween/tween_options.h"

class TweenPath {
public:
    /// Rebuilds from `points` (at least one); reuses its storage, so a pooled path stops allocating.
    void Build(std::span<const Vec3> points, PathType type, bool closed, int resolution);
    /// Point at `percent` (0-1) of the path's length.
    Vec3 PointAt(float percent) const;
    float Length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }
    bool Closed() const { return closed_; }

private:
    /// Point at parameter u (0-1) of segment `index`.
    Vec3 SegmentPoint(size_t index, float u) const;
    size_t SegmentCount() const;
    const Vec3& Point(long index) const;

    std::vector<Vec3> points_;
    /// Arc length at every sample: samples_ per segment, plus the start.
    std::vector<float> cumulative_;
    PathType type_ = PathType::Linear;
    bool closed_ = false;
    int samples_ = 1;
};
