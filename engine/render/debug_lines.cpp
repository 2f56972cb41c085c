/*
 * Collects line segments in a list that is emptied at each input phase, the one phase it
 * subscribes to.
 */
#include "engine/render/debug_lines.h"

DebugLines::DebugLines(World& world) : world_(world) {
    world.Subscribe(WorldPhase::Input, this);
}

DebugLines::~DebugLines() {
    world_.Unsubscribe(this);
}

void DebugLines::Line(Vec3 from, Vec3 to, Color color) {
    segments_.push_back({from, to, color});
}

void DebugLines::OnPhase(WorldPhase) {
    segments_.clear();
}
