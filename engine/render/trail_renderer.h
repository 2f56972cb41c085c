#pragma once
// A ribbon behind a moving node: every LateUpdate it records the node's position (once it has
// moved `minVertexDistance`), forgets points older than `time` scaled seconds, and is drawn as a
// camera-facing strip from the node (start width and colour) to the oldest point (end values).
// `time` <= 0 keeps no trail at all.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/renderer.h"

class TrailRenderer final : public Renderer {
public:
    struct Point {
        Vec3 position;
        double time;  ///< scaled seconds since start when recorded
    };

    float time = 5;
    float startWidth = 1;
    float endWidth = 0;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    bool emitting = true;
    /// Most points kept (older ones are dropped first).
    int32_t maxPoints = 256;

    void Clear() { points_.clear(); }
    /// Recorded points, oldest first (the node's current position is not among them).
    std::span<const Point> Points() const { return points_; }
    /// 0 at the node, 1 at `time` seconds old.
    float AgeFraction(const Point& p) const;

    Bounds WorldBounds() const override;
    size_t PartCount() const override { return 0; }
    RenderPart Part(size_t) const override { return {}; }

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    std::vector<Point> points_;
};
