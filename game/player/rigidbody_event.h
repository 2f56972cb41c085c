/*
 * Forwards trigger enter, collision enter and collision stay, each to its own replaceable
 * function. A slot holds one handler, so assigning another drops the first.
 */
#pragma once
// Relays a body's contact callbacks to whoever set them (the hand, level scripts).
#include <functional>

#include "engine/core/component.h"

struct Collision;
class Collider;

class RigidbodyEvent : public Component {
public:
    void OnTriggerEnter(Collider& other) override {
        // The test is needed because calling an empty std::function throws; an unset slot ignores
        // its event.
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnCollisionEnter(const Collision& collision) override {
        if (onCollisionEnter) onCollisionEnter(collision);
    }
    void OnCollisionStay(const Collision& collision) override {
        if (onCollisionStay) onCollisionStay(collision);
    }

    std::function<void(Collider&)> onTriggerEnter;
    std::function<void(const Collision&)> onCollisionEnter;
    std::function<void(const Collision&)> onCollisionStay;
};
