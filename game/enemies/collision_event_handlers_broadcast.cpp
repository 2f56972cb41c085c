/*
 * Passes contact and trigger callbacks on to signals, adding this node's own collider so that one
 * subscriber can tell several broadcasters apart. A signal without subscribers is not invoked.
 */
#include "game/enemies/collision_event_handlers_broadcast.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"

void CollisionEventHandlersBroadcast::Initialize() {
    // A collider set in the scene data wins over the lookup, and a repeated call changes nothing
    // once one is known.
    if (!_collider) _collider = GetComponent<Collider>();
}

// The second argument is null when no collider was set or found, so subscribers have to allow for
// that.
void CollisionEventHandlersBroadcast::OnCollisionEnter(const Collision& collision) {
    if (!OnCollisionEnterHandler.Empty()) OnCollisionEnterHandler.Invoke(collision, _collider);
}

void CollisionEventHandlersBroadcast::OnCollisionExit(const Collision& collision) {
    if (!OnCollisionExitHandler.Empty()) OnCollisionExitHandler.Invoke(collision, _collider);
}

void CollisionEventHandlersBroadcast::OnTriggerEnter(Collider& other) {
    if (!OnTriggerEnterHandler.Empty()) OnTriggerEnterHandler.Invoke(other, _collider);
}

void CollisionEventHandlersBroadcast::OnTriggerStay(Collider& other) {
    if (!OnTriggerStayHandler.Empty()) OnTriggerStayHandler.Invoke(other, _collider);
}

void CollisionEventHandlersBroadcast::OnTriggerExit(Collider& other) {
    if (!OnTriggerExitHandler.Empty()) OnTriggerExitHandler.Invoke(other, _collider);
}

void CollisionEventHandlersBroadcast::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("_collider", _collider);
}
