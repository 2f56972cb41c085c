#pragma once
// Behaviour attached to a Node. The World calls the lifecycle callbacks; a component that does
// not override Update, FixedUpdate or LateUpdate is never visited for them, nor for the physics
// stay messages (sent every step for every touching pair) when it does not override those.
#include <cstdint>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/routine.h"

class Node;
class World;
class FieldVisitor;
struct Collision;
class Collider;

/// Bit set of the per-frame callbacks a component type overrides.
enum CallbackBits : uint32_t {
    kCallsUpdate = 1u << 0,
    kCallsFixedUpdate = 1u << 1,
    kCallsLateUpdate = 1u << 2,
    kCallsCollisionStay = 1u << 3,
    kCallsTriggerStay = 1u << 4,
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    Node* node() const { return node_; }
    World& world() const;
    /// CallbackBits of the callbacks this component's type overrides.
    uint32_t Callbacks() const { return callbacks_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled and on a node active in the hierarchy: the state in which callbacks run.
    bool IsActiveAndEnabled() const;

    /// Starts a routine owned by this component; its first step runs at once. Logs and returns an
    /// empty handle when the component is not active and enabled.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;

    /// The serialised fields, in declaration order (templates, cloning). Derived types call their
    /// base's Fields first.
    virtual void Fields(FieldVisitor&) {}

    // Physics messages, sent to every component on the collider's node and on its body's node.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    /// A joint on this node broke under `breakForce` (N); the joint is destroyed afterwards.
    virtual void OnJointBreak(float /*breakForce*/) {}
    /// The node's layer changed (physics moves its colliders at once).
    virtual void OnLayerChanged() {}
    /// The node, or one above it, moved to another parent.
    virtual void OnParentChanged() {}

    // Lifecycle callbacks, called by the World only. Public so that the compile-time check of
    // which per-frame callbacks a type overrides can see them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class World;
    friend class Node;
    Node* node_ = nullptr;
    uint32_t callbacks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;  // between OnEnable and OnDisable
    bool destroying_ = false;
    bool startQueued_ = false;
};

/// The per-frame callbacks T overrides, found at compile time.
template <class T>
constexpr uint32_t CallbackMaskOf() {
    uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) mask |= kCallsUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>)
        mask |= kCallsFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>)
        mask |= kCallsLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionStay), decltype(&Component::OnCollisionStay)>)
        mask |= kCallsCollisionStay;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), decltype(&Component::OnTriggerStay)>)
        mask |= kCallsTriggerStay;
    return mask;
}
