#pragma once
// Actions that destroy the object of a contact, for wiring to contact events.
#include "engine/core/component.h"

struct Collision;

class RemoveObject : public Component {
public:
    /// Destroys the other object of `collision` (its body's node, or its collider's).
    void RemoveObjectOnCollision(const Collision& collision);
    void RemoveObjectOnTrigger(Collider& otherCollider);
};
