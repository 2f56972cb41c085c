/*
 * Keeps the contact of the running event in two file-wide pointers that the getters return. The
 * pointers are borrowed, so actions should read them during the event and not keep them.
 */
#include "game/gimmicks/contact_event.h"

#include "engine/core/node.h"
#include "engine/core/scene_event.h"

namespace {
const Collision* currentCollision = nullptr;
Collider* currentCollider = nullptr;
}  // namespace

namespace ContactEvent {
void Raise(SceneEvent& event, const Collision* collision, Collider* collider) {
    // Events may raise others: restore the outer contact afterwards.
    const Collision* outerCollision = currentCollision;
    // The outer values live on the stack, so nesting works to any depth: each Raise puts back what
    // it found, null at the outermost level.
    Collider* outerCollider = currentCollider;
    currentCollision = collision;
    currentCollider = collider;
    event.Invoke();
    currentCollision = outerCollision;
    currentCollider = outerCollider;
}

const Collision* CurrentCollision() {
    return currentCollision;
}

Collider* CurrentCollider() {
    return currentCollider;
}
}  // namespace ContactEvent
