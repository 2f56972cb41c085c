#include "engine/camera/follow_zoom.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/virtual_camera.h"
#include "engine/core/fields.h"

void FollowZoom::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("target", target);
    v("width", width, FieldRange::AtLeast(0));
    v("damping", damping, FieldRange::AtLeast(0));
    v("minFOV", minFOV, FieldRange::Between(1, 179));
    v("maxFOV", maxFOV, FieldRange::Between(1, 179));
}

float FollowZoom::UpdateLens(const VirtualCamera& camera, float dt) {
    const float lo = std::min(minFOV, maxFOV), hi = std::max(minFOV, maxFOV);
    const Node* aim = target ? target.Get() : camera.lookAt ? camera.lookAt.Get() : camera.follow.Get();
    float goal = hi;
    if (aim) {
        const float distance = Math::Distance(aim->Position(), camera.node()->Position());
        if (distance > 1e-4f) goal = 2.0f * std::atan(width * 0.5f / distance) * Math::Rad2Deg;
    }
    goal = std::clamp(goal, lo, hi);
    if (fov_ <= 0 || damping <= 0)
        fov_ = goal;
    else
        fov_ = Math::LerpUnclamped(fov_, goal, 1.0f - std::exp(-dt / damping));
    return fov_;
}
