/*
 * Shakes a camera node's position and rotation with two tweens of equal length. Running tweens are
 * completed first, so a repeated call does not start from a half-shaken pose.
 */
#include "game/flow/camera_shaker.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/tween/tween.h"

void CameraShaker::CameraShake() {
    if (!cam) return;
    Tween::CompleteTweensOf(cam.Get(), false);
    Tween::ShakePosition(cam, shakeDuration, positionStrength, 10, 90.0f, false, true);
    Tween::ShakeRotation(cam, shakeDuration, rotationStrength, 10, 90.0f, true);
}

void CameraShaker::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("cam", cam);
    v("positionStrength", positionStrength);
    v("rotationStrength", rotationStrength);
    v("shakeDuration", shakeDuration);
}
