/*
 * Builds one delayed local rotation from its fields at start.
 */
#include "game/gimmicks/motion/rotate_tween.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/tween/tween.h"

void RotateTween::Start() {
    // The defaults give (0, 1, 0) * 90 = (0, 90, 0). The axis is not normalised, so (0, 2, 0)
    // would turn to 180.
    Vec3 to = targetAxisVector * rotateAmount;
    if (isKeepDefaultRotation) to += node()->LocalEulerAngles();
    Tween::LocalRotate(node(), to, openDuration).SetDelay(delayTime);
}

void RotateTween::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("openDuration", openDuration);
    v("rotateAmount", rotateAmount);
    v("targetAxisVector", targetAxisVector);
    v("isKeepDefaultRotation", isKeepDefaultRotation);
    v("delayTime", delayTime);
}
