#pragma once
// Sends an event to the handler components of a node, or of the first node up the hierarchy that
// has one:
//
//   ExecuteEvents::ExecuteHierarchy(hitNode, eventData, &IPointerDownHandler::OnPointerDown);
//
// Only components that are enabled on an active node receive events. A handler that throws is
// logged and the others still run.
#include <exception>
#include <type_traits>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/owner_scope.h"
#include "engine/ui/event_handlers.h"

class ExecuteEvents {
public:
    /// Calls `method` on every handler H of `target`; true when there was at least one.
    template <class H, class D, class E>
    requires std::is_base_of_v<E, D>
    static bool Execute(Node* target, D& data, void (H::*method)(E&)) {
        if (!target) return false;
        Scratch scratch;
        Collect<H>(target, scratch.list);
        for (const Ref<Component>& ref : scratch.list) {
            // Earlier handlers may have destroyed this one.
            Component* component = ref.Get();
            if (!component) continue;
            OwnerScope scope(component);
            try {
                (dynamic_cast<H*>(component)->*method)(data);
            } catch (const std::exception& e) {
                Log::Exception(e.what());
            }
        }
        return !scratch.list.empty();
    }

    /// Executes on `root` or the first ancestor with a handler H; returns the node that handled it.
    template <class H, class D, class E>
    requires std::is_base_of_v<E, D>
    static Node* ExecuteHierarchy(Node* root, D& data, void (H::*method)(E&)) {
        for (Node* node = root; node; node = node->Parent())
            if (Execute(node, data, method)) return node;
        return nullptr;
    }

    /// True when `node` has an enabled handler H.
    template <class H>
    static bool CanHandle(const Node* node) {
        if (!node || !node->ActiveInHierarchy()) return false;
        for (const auto& c : node->Components())
            if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return true;
        return false;
    }

    /// `root` or the first ancestor that can handle H; null when none can.
    template <class H>
    static Node* GetEventHandler(Node* root) {
        for (Node* node = root; node; node = node->Parent())
            if (CanHandle<H>(node)) return node;
        return nullptr;
    }

private:
    /// A reused list of handlers per nesting level, so dispatch allocates nothing in steady play.
    class Scratch {
    public:
        Scratch();
        ~Scratch();
        Scratch(const Scratch&) = delete;
        Scratch& operator=(const Scratch&) = delete;
        std::vector<Ref<Component>>& list;
    };

    template <class H>
    static void Collect(const Node* node, std::vector<Ref<Component>>& out) {
        if (!node->ActiveInHierarchy()) return;
        for (const auto& c : node->Components())
            if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) out.emplace_back(c.get());
    }
};
