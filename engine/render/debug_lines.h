#pragma once
// Line segments drawn over the scene for one frame, for developer views (gizmos): whatever is
// added during a frame is drawn by the GPU backend in that frame's render and dropped when the
// next frame starts. Headless nothing draws them.
#include <span>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/math.h"

class DebugLines final : public WorldSystem {
public:
    struct Segment {
        Vec3 from;
        Vec3 to;
        Color color;
    };

    explicit DebugLines(World& world);
    ~DebugLines() override;
    static DebugLines& Of(World& world) { return world.System<DebugLines>(); }

    void Line(Vec3 from, Vec3 to, Color color);
    std::span<const Segment> Segments() const { return segments_; }

    void OnPhase(WorldPhase phase) override;

private:
    World& world_;
    std::vector<Segment> segments_;
};
