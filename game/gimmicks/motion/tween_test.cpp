/*
 * Runs one endless yoyo move, set up at start.
 */
#include "game/gimmicks/motion/tween_test.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/tween/tween.h"

void TweenTest::Start() {
    // The end is relative to the starting position: (1, 0, 0) goes to (4, 3, 3), one second each
    // way.
    Tween::Move(node(), node()->Position() + Vec3(3, 3, 3), 1)
        .SetLoops(-1, LoopType::Yoyo)
        .SetUpdate(UpdateType::Fixed);
}

void TweenTest::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("_transform", _transform);
}
