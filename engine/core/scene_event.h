#pragma once
// A configurable list of actions, as wired in templates: each call names a target node, an
// operation registered for a component type on it (or the node's own "SetActive"), and an
// optional argument. Code can also add plain listeners. An event raised by a contact hands the
// collision (or the other collider) to the operations that take one.
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/signal.h"

class Node;
class Component;
class Collider;
struct Collision;

using EventArgument = std::variant<std::monostate, bool, int, float, std::string>;

/// What the raiser of an event hands to its calls besides their configured argument.
struct EventPayload {
    const Collision* collision = nullptr;
    Collider* collider = nullptr;
    /// A value of the raiser's (a speed that changed, say), taken by the calls wired without an argument.
    const EventArgument* value = nullptr;
};

class SceneEvent {
public:
    struct Call {
        Ref<Node> target;
        std::string component;  ///< component type name; "" for an operation of the node itself
        std::string method;
        EventArgument argument;
    };

    /// Runs every configured call, then every listener.
    void Invoke() { Invoke(EventPayload{}); }
    /// As Invoke, handing `collision` to the operations that take a collision.
    void Invoke(const Collision& collision) { Invoke(EventPayload{.collision = &collision}); }
    /// As Invoke, handing `collider` to the operations that take a collider.
    void Invoke(Collider& collider) { Invoke(EventPayload{.collider = &collider}); }
    void Invoke(const EventPayload& payload);
    /// As Invoke, handing `value` to the calls wired without an argument of their own.
    void InvokeWith(const EventArgument& value) { Invoke(EventPayload{.value = &value}); }
    int AddListener(std::function<void()> listener) { return listeners_.Add(std::move(listener)); }
    void RemoveListener(int id) { listeners_.Remove(id); }
    void RemoveAllListeners() { listeners_.Clear(); }

    std::vector<Call>& Calls() { return calls_; }
    const std::vector<Call>& Calls() const { return calls_; }

private:
    std::vector<Call> calls_;
    Signal<> listeners_;
};
