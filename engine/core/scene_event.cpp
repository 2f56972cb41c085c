#include "engine/core/scene_event.h"

#include <exception>
#include <memory>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/owner_scope.h"

namespace {
void RunCall(const SceneEvent::Call& call, const EventPayload& payload) {
    Node* target = call.target.Get();
    if (!target) return;  // the target has been destroyed since the event was wired
    if (call.component.empty() && call.method == "SetActive") {
        if (const bool* active = std::get_if<bool>(&call.argument))
            target->SetActive(*active);
        else
            Log::Error("SceneEvent: SetActive on \"{}\" needs a true or false argument", target->Name());
        return;
    }
    ComponentRegistry& registry = ComponentRegistry::Get();
    // Index loop: an operation may add components to the target.
    for (size_t i = 0; i < target->Components().size(); ++i) {
        Component& component = *target->Components()[i];
        const ComponentType* type = registry.Find(component);
        if (!type || (!call.component.empty() && !registry.Is(*type, call.component))) continue;
        if (const ComponentType::Operation* op = registry.FindOperation(*type, call.method)) {
            OwnerScope scope(&component);
            const bool raised = payload.value && std::holds_alternative<std::monostate>(call.argument);
            (*op)(component, raised ? *payload.value : call.argument, payload);
            return;
        }
    }
    if (call.component.empty())
        Log::Error("SceneEvent: no component on \"{}\" has the operation \"{}\"", target->Name(),
                   call.method);
    else
        Log::Error("SceneEvent: no component \"{}\" with the operation \"{}\" on \"{}\"", call.component,
                   call.method, target->Name());
}
}  // namespace

void SceneEvent::Invoke(const EventPayload& payload) {
    // Index loop over copies: an operation may rewire this very event. The copies go into storage
    // kept per nesting depth, so raising an event does not reach the heap.
    thread_local std::vector<std::unique_ptr<Call>> copies;
    thread_local size_t depth = 0;
    if (copies.size() <= depth) copies.push_back(std::make_unique<Call>());
    Call& call = *copies[depth];
    struct Nested {
        Nested() { ++depth; }
        ~Nested() { --depth; }
    } nested;
    for (size_t i = 0; i < calls_.size(); ++i) {
        call = calls_[i];
        try {
            RunCall(call, payload);
        } catch (const std::exception& e) {
            Log::Exception(
                fmt::format("SceneEvent: {}.{} failed: {}", call.component, call.method, e.what()));
        }
    }
    listeners_.Invoke();
}
