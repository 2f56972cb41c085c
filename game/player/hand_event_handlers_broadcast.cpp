/*
 * Awake subscribes to the trigger signal of the broadcaster, the handler lets a contact through
 * only if the other collider's node is on the "Player" layer, and OnDestroy takes the subscription
 * back.
 */
#include "game/player/hand_event_handlers_broadcast.h"

#include "engine/core/fields.h"
#include "engine/core/layers.h"
#include "engine/core/node.h"
#include "engine/physics/collider.h"
#include "game/enemies/collision_event_handlers_broadcast.h"

void HandEventHandlersBroadcast::Awake() {
    if (!_collisionEventHandlersBroadcast)
        _collisionEventHandlersBroadcast = GetComponent<CollisionEventHandlersBroadcast>();
    if (!_collisionEventHandlersBroadcast) return;
    _collisionEventHandlersBroadcast->Initialize();
    // The broadcaster's signal keeps the lambda, so it captures a Ref instead of a bare this: once
    // this component is destroyed the Ref tests false and a late contact does nothing.
    Ref<HandEventHandlersBroadcast> self = this;
    subscription_ =
        _collisionEventHandlersBroadcast->OnTriggerEnterHandler.Add([self](Collider& other, Collider* own) {
            if (self) self->OnTriggerEnterFromBroadcast(other, own);
        });
}

void HandEventHandlersBroadcast::OnDestroy() {
    // Tested again because the broadcaster may be gone first, or never have been found.
    if (_collisionEventHandlersBroadcast)
        _collisionEventHandlersBroadcast->OnTriggerEnterHandler.Remove(subscription_);
}

void HandEventHandlersBroadcast::OnTriggerEnterFromBroadcast(Collider& other, Collider* self) {
    if (other.node()->Layer() == Layers::NameToLayer("Player")) OnTriggerEnterHandler.Invoke(other, self);
}

void HandEventHandlersBroadcast::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("_collisionEventHandlersBroadcast", _collisionEventHandlersBroadcast);
}
