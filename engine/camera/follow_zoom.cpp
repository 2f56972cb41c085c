/*
 * Finds the angle at which `width` units fill the view at the target's distance, eases the current
 * angle towards it and writes it to the virtual camera. This runs before the rig poses the
 * cameras, so the distance is taken from where the node stood beforehand.
 */
#include "engine/camera/follow_zoom.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/virtual_camera.h"
#include "engine/core/fields.h"
#include "engine/core/time.h"

void FollowZoom::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("virtualCamera", virtualCamera);
    v("target", target);
    v("width", width, FieldRange::AtLeast(0));
    v("damping", damping, FieldRange::AtLeast(0));
    v("minFOV", minFOV, FieldRange::Between(1, 179));
    v("maxFOV", maxFOV, FieldRange::Between(1, 179));
}

void FollowZoom::LateUpdate() {
    if (!virtualCamera) virtualCamera.Reset(GetComponent<VirtualCamera>());
    VirtualCamera* camera = virtualCamera.Get();
    if (!camera) return;
    // std::clamp needs ordered limits, so swapped ones are put right here.
    const float lo = std::min(minFOV, maxFOV), hi = std::max(minFOV, maxFOV);
    const Node* aim = target ? target.Get() : camera->lookAt ? camera->lookAt.Get() : camera->follow.Get();
    float goal = hi;
    if (aim) {
        const float distance = Math::Distance(aim->Position(), camera->node()->Position());
        // Width 2 at distance 10 gives 2 * atan(0.1), about 11.4 degrees.
        if (distance > 1e-4f) goal = 2.0f * std::atan(width * 0.5f / distance) * Math::Rad2Deg;
    }
    goal = std::clamp(goal, lo, hi);
    // fov_ starts at 0, so the first frame takes the goal at once instead of opening up from
    // nothing.
    if (fov_ <= 0 || damping <= 0)
        fov_ = goal;
    else
        fov_ = Math::LerpUnclamped(fov_, goal, 1.0f - std::exp(-Time::DeltaTime() / damping));
    camera->fieldOfView = fov_;
}
