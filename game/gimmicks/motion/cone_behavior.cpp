/*
 * Filters the cone's collisions and passes those with a hand or another cone on to the walker.
 */
#include "game/gimmicks/motion/cone_behavior.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/physics/collision.h"
#include "game/gimmicks/motion/cone_walk_tween.h"
#include "game/player/hand.h"

void ConeBehavior::OnCollisionEnter(const Collision& collision) {
    Node* other = collision.node;
    if (!other) return;
    // The search for a hand starts at the parent of the object hit, so an object without a parent
    // never counts as one.
    const bool byHand = other->Parent() && other->Parent()->GetComponentInParent<Hand>();
    if (!byHand && !other->GetComponentInParent<ConeBehavior>()) return;
    Log::Info("hit");
    if (coneWalkTween) coneWalkTween->KillConeTween();
}

void ConeBehavior::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("coneWalkTween", coneWalkTween);
}
