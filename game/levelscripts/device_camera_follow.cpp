/*
 * One component stores its offset from the target at Start and reapplies it in LateUpdate; the
 * other turns to face its target on every update.
 */
#include "game/levelscripts/device_camera_follow.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"

void CameraFollow::Start() {
    if (target) offset_ = node()->Position() - target->Position();
}

void CameraFollow::LateUpdate() {
    // The offset is kept in world axes, so a turning target does not swing this node around it.
    if (target) node()->SetPosition(target->Position() + offset_);
}

void CameraFollow::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("target", target);
}

void CameraLookAt::Update() {
    if (target) node()->LookAt(target->Position());
}

void CameraLookAt::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("target", target);
}
