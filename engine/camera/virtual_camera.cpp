/*
 * Eases the node towards what it follows, then turns it to what it looks at. The position comes
 * first because the direction is measured from the new place.
 */
#include "engine/camera/virtual_camera.h"

#include <cmath>

#include "engine/camera/camera_rig.h"
#include "engine/core/fields.h"
#include "engine/core/world.h"

void VirtualCamera::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("priority", priority);
    v("follow", follow);
    v("lookAt", lookAt);
    v("followOffset", followOffset);
    v("damping", damping);
    v("fieldOfView", fieldOfView, FieldRange::Between(0, 179));
}

void VirtualCamera::OnEnable() {
    CameraRig& rig = world().System<CameraRig>();
    // A fresh serial at each enabling puts a re-enabled camera ahead of its equals in priority.
    activationSerial_ = rig.NextActivationSerial();
    rig.Add(this);
}

void VirtualCamera::OnDisable() {
    world().System<CameraRig>().Remove(this);
}

void VirtualCamera::UpdatePose(float dt) {
    Node* n = node();
    if (Node* target = follow.Get()) {
        Vec3 goal = target->Position() + followOffset;
        // Damping 0.5 with a step of 0.1 closes about 18% of the gap; two steps of 0.05 towards a
        // still goal close the same.
        float k = damping > 0.0f ? 1.0f - std::exp(-dt / damping) : 1.0f;
        n->SetPosition(Math::LerpUnclamped(n->Position(), goal, k));
    }
    if (Node* target = lookAt.Get()) {
        Vec3 dir = target->Position() - n->Position();
        // A target at the node's own position gives no direction, so the rotation stays.
        if (Math::SqrLength(dir) > 1e-10f) n->SetRotation(Math::LookRotation(dir));
    }
}
