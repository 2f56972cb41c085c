#pragma once
// Forwards a collider's contact and trigger callbacks to subscribers (level scripts, the hand's
// event broadcaster). Ongoing collisions are not listened to: nothing raises the stay handler.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"

class Collider;
struct Collision;

class CollisionEventHandlersBroadcast : public Component {
public:
    /// Takes this node's collider when none is set.
    void Initialize();
    Collider* TargetCollider() const { return _collider; }

    void Awake() override { Initialize(); }
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void Fields(FieldVisitor& v) override;

    Ref<Collider> _collider;
    /// (the collision, this collider)
    Signal<const Collision&, Collider*> OnCollisionEnterHandler;
    Signal<const Collision&, Collider*> OnCollisionStayHandler;
    Signal<const Collision&, Collider*> OnCollisionExitHandler;
    /// (the other collider, this collider)
    Signal<Collider&, Collider*> OnTriggerEnterHandler;
    Signal<Collider&, Collider*> OnTriggerStayHandler;
    Signal<Collider&, Collider*> OnTriggerExitHandler;
};
