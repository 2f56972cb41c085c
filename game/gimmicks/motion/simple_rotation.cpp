/*
 * Starts one endless rotation and keeps its handle, through which Kill and OnDestroy stop it.
 */
#include "game/gimmicks/motion/simple_rotation.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/world.h"

void SimpleRotation::Start() {
    // LocalAxisAdd takes _rotation as an amount to add, not as a target pose, so (0, 360, 0) is a
    // full turn. With -1 loops the tween never completes by itself; only a kill ends it.
    tween = Tween::LocalRotate(node(), _rotation, _duration, RotateMode::LocalAxisAdd)
                .SetEase(_ease)
                .SetLoops(-1, LoopType::Restart)
                .SetDelay(delay)
                .SetUpdate(UpdateType::Fixed);
}

void SimpleRotation::Kill() {
    tween.Kill();
    world().Destroy(this);
}

void SimpleRotation::OnDestroy() {
    tween.Kill();
}

void SimpleRotation::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("_rotation", _rotation);
    v("_duration", _duration);
    v("delay", delay);
    v("_ease", _ease);
}
