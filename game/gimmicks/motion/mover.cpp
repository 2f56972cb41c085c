/*
 * Runs a move and a scale tween side by side for the same duration, then sets the body to the
 * exact target.
 */
#include "game/gimmicks/motion/mover.h"

#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"

void Mover::Awake() {
    if (!_rb) _rb = GetComponent<Rigidbody>();
}

void Mover::Move(Node* point) {
    if (!point) {
        Log::Warning("Mover.Move on " + node()->Name() + ": no point given");
        return;
    }
    const Vec3 target = point->Position();
    // The callback holds copies of the body reference and the target, not this component, and
    // skips a body destroyed on the way.
    Tween::Move(node(), target, duration).SetEase(Ease::Linear).OnComplete([rb = _rb, target] {
        if (rb) rb->SetPosition(target);
    });
    const Vec3 scale = node()->LocalScale();
    // The goal is a size of 2 on each axis whatever the current size, with the sign kept so that a
    // mirrored node stays mirrored: (-1, 0.5, 1) goes to (-2, 2, 2).
    const Vec3 doubled(std::copysign(2.0f, scale.x), std::copysign(2.0f, scale.y),
                       std::copysign(2.0f, scale.z));
    Tween::Scale(node(), doubled, duration).SetEase(Ease::Linear);
}

void Mover::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("duration", duration);
    v("_rb", _rb);
}
