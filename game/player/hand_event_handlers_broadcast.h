#pragma once
// Filters a level object's trigger contacts down to those of the player's hand (layer "Player")
// and passes them on to level scripts.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"

class Collider;
class CollisionEventHandlersBroadcast;

class HandEventHandlersBroadcast : public Component {
public:
    void Awake() override;
    void OnDestroy() override;

    void Fields(FieldVisitor& v) override;

    /// On the same level object; taken from the node when not set.
    Ref<CollisionEventHandlersBroadcast> _collisionEventHandlersBroadcast;
    /// (the hand's collider, this collider)
    Signal<Collider&, Collider*> OnTriggerEnterHandler;

private:
    void OnTriggerEnterFromBroadcast(Collider& other, Collider* self);

    int subscription_ = 0;
};
