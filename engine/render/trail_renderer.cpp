/*
 * Keeps recorded positions in time order; LateUpdate drops old ones and appends new ones, and the
 * bounds are built from what remains. Disabling empties the list, so a trail enabled again does
 * not stretch from its old place.
 */
#include "engine/render/trail_renderer.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/render/render_scene.h"

void TrailRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    v("time", time);
    v("startWidth", startWidth);
    v("endWidth", endWidth);
    v("startColor", startColor);
    v("endColor", endColor);
    v("minVertexDistance", minVertexDistance);
    v("emitting", emitting);
    v("maxPoints", maxPoints);
}

void TrailRenderer::Awake() {
    points_.reserve(size_t(std::max(2, maxPoints)));
}

// Trails are drawn by their own pass, not with the mesh renderers.
void TrailRenderer::OnEnable() {
    RenderScene::Of(world()).Add(this);
}
void TrailRenderer::OnDisable() {
    RenderScene::Of(world()).Remove(this);
    points_.clear();
}

float TrailRenderer::AgeFraction(const Point& p) const {
    // With time = 5, a point 2 seconds old gives 0.4. A non-positive time counts as fully aged and
    // avoids dividing by zero.
    return time > 0 ? Math::Clamp01(float(Time::SinceStart() - p.time) / time) : 1.0f;
}

void TrailRenderer::LateUpdate() {
    if (time <= 0) {
        points_.clear();
        return;
    }
    const double now = Time::SinceStart();
    // The oldest points come first, so the expired ones form a prefix and go in one erase.
    size_t expired = 0;
    while (expired < points_.size() && now - points_[expired].time > time) ++expired;
    if (expired) points_.erase(points_.begin(), points_.begin() + ptrdiff_t(expired));
    // Checked after expiry, so a trail that stops emitting still fades out.
    if (!emitting) return;
    const Vec3 here = node()->Position();
    if (!points_.empty() && Math::Distance(points_.back().position, here) < minVertexDistance) return;
    if (int(points_.size()) >= std::max(2, maxPoints)) points_.erase(points_.begin());
    points_.push_back({here, now});
}

Bounds TrailRenderer::WorldBounds() const {
    Bounds b{node()->Position(), Vec3(0.0f)};
    for (const Point& p : points_) b.Encapsulate(p.position);
    b.extents += Vec3(std::max(startWidth, endWidth) * 0.5f);
    return b;
}
