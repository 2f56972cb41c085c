/*
 * Moves its node to the pose of the camera rig's live virtual camera, easing over when that camera
 * changes. The rig knows the brain while it is enabled, and ManualUpdate does the work: notice a
 * change, blend, add the impulse shake, write the pose and lens.
 */
#include "engine/camera/camera_brain.h"

#include "engine/camera/camera_rig.h"
#include "engine/camera/impulse_manager.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

void CameraBrain::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("defaultBlend", defaultBlend);
    v("ignoreTimeScale", ignoreTimeScale);
}

void CameraBrain::OnEnable() {
    world().System<CameraRig>().Add(this);
}

void CameraBrain::OnDisable() {
    world().System<CameraRig>().Remove(this);
    // Forgetting the camera makes the first update after enabling again a cut.
    live_.Reset();
}

void CameraBrain::ManualUpdate(float dt) {
    VirtualCamera* live = world().System<CameraRig>().LiveCamera();
    Node* self = node();
    if (live != live_.Get()) {
        // A blend needs a camera to come from; picking up a camera after none is a cut.
        bool blend = live && live_ && defaultBlend > 0.0f;
        // Starts from the node's present pose, not the old camera's, so a change in mid-blend does
        // not jump.
        blendFromPosition = self->Position();
        blendFromRotation = self->Rotation();
        blendElapsed_ = 0.0f;
        blendDuration_ = blend ? defaultBlend : 0.0f;
        live_.Reset(live);
    }
    if (!live) return;
    Node* cam = live->node();
    Vec3 position = cam->Position();
    Quat rotation = cam->Rotation();
    if (blendElapsed_ < blendDuration_) {
        blendElapsed_ += dt;
        float t = Math::Clamp01(blendElapsed_ / blendDuration_);
        // Eases both ends: 0.5 s into a 2 s blend, t is 0.25 and the weight about 0.16. The target
        // pose is read anew each update, so a moving camera is still met at the end.
        float eased = t * t * (3.0f - 2.0f * t);
        position = Math::LerpUnclamped(blendFromPosition, position, eased);
        rotation = Math::Slerp(blendFromRotation, rotation, eased);
    }
    if (const ImpulseManager* impulses = world().FindSystem<ImpulseManager>())
        position += impulses->Displacement(position);
    self->SetPositionAndRotation(position, rotation);
    if (live->fieldOfView > 0.0f)
        if (Camera* lens = GetComponent<Camera>()) lens->fieldOfView = live->fieldOfView;
}
