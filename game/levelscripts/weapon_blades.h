#pragma once
// Blades the hand throws: a knife that sticks into the enemy it hits, a shuriken that sticks
// wherever a scene event says it struck.
#include "engine/core/component.h"
#include "engine/core/object.h"

class Rigidbody;
class ThrowableObject;

class ThrowingKnife : public Component {
public:
    void OnCollisionEnter(const Collision& collision) override;
    void Fields(FieldVisitor& v) override;

    Ref<ThrowableObject> throwable;
    Ref<Rigidbody> rigidbody;
};

class ShurikenController : public Component {
public:
    void Update() override;
    void Fields(FieldVisitor& v) override;

    /// Stuck fast where it is, unless the hand holds it.
    void ShurikenStings();

    Ref<ThrowableObject> throwable;
    Ref<Rigidbody> rigidbody;
};
