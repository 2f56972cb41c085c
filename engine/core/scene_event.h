#pragma once
// A configurable list of actions, as wired in templates: each call names a target node, an
// operation registered for a component type on it (or the node's own "SetActive"), and an
// optional argument. Code can also add plain listeners.
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/signal.h"

class Node;
class Component;

using EventArgument = std::variant<std::monostate, bool, int, float, std::string>;

class SceneEvent {
public:
    struct Call {
        Ref<Node> target;
        std::string component;  ///< component type name; "" for an operation of the node itself
        std::string method;
        EventArgument argument;
    };

    /// Runs every configured call, then every listener.
    void Invoke();
    int AddListener(std::function<void()> listener) { return listeners_.Add(std::move(listener)); }
    void RemoveListener(int id) { listeners_.Remove(id); }
    void RemoveAllListeners() { listeners_.Clear(); }

    std::vector<Call>& Calls() { return calls_; }
    const std::vector<Call>& Calls() const { return calls_; }

private:
    std::vector<Call> calls_;
    Signal<> listeners_;
};
