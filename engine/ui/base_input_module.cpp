/*
 * Turns a change of pointer target into exit, enter and move events, and offers input modules
 * helpers for the selection. The `hovered` list in the pointer's event data links one call to the
 * next: nodes join it when they are sent enter and leave it around their exit. The selection
 * helpers work through the event system on the same node and do nothing without one.
 */
#include "engine/ui/base_input_module.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/ui/event_system.h"
#include "engine/ui/execute_events.h"

BaseInputModule::BaseInputModule() = default;
BaseInputModule::~BaseInputModule() = default;

EventSystem* BaseInputModule::GetEventSystem() const {
    return node() ? node()->GetComponent<EventSystem>() : nullptr;
}

// One event object is created on first use and then shared, so its contents last only until the
// next call resets it.
BaseEventData& BaseInputModule::GetBaseEventData() {
    if (!baseEventData_) baseEventData_ = std::make_unique<BaseEventData>(GetEventSystem());
    baseEventData_->Reset();
    baseEventData_->currentInputModule = this;
    return *baseEventData_;
}

// Skips hits whose node is gone; with results sorted by RaycastAll, the first one left is the
// topmost. An empty result means no hit.
RaycastResult BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& results) {
    for (const RaycastResult& r : results)
        if (r.node) return r;
    return {};
}

Node* BaseInputModule::FindCommonRoot(Node* a, Node* b) {
    if (!a || !b) return nullptr;
    for (Node* x = a; x; x = x->Parent())
        for (Node* y = b; y; y = y->Parent())
            if (x == y) return x;
    return nullptr;
}

void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& data, Node* newEnterTarget) {
    // No target any more, or none before: leave everything that was hovered, innermost first.
    if (!newEnterTarget || !data.pointerEnter) {
        for (Node* t = data.pointerEnter.Get(); t; t = t->Parent()) {
            auto it = std::find_if(data.hovered.begin(), data.hovered.end(),
                                   [t](const Ref<Node>& h) { return h.Get() == t; });
            // A node that is not listed was not sent enter, so it gets no exit.
            if (it == data.hovered.end()) continue;
            data.hovered.erase(it);
            ExecuteEvents::Execute(t, data, &IPointerExitHandler::OnPointerExit);
        }
        // Entries still listed are not on the old target's parent chain, for example because they
        // were moved in the tree or the target died, but they are owed an exit too.
        for (size_t i = 0; i < data.hovered.size(); ++i)
            ExecuteEvents::Execute(data.hovered[i].Get(), data, &IPointerExitHandler::OnPointerExit);
        data.hovered.clear();
        if (!newEnterTarget) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (data.pointerEnter.Get() == newEnterTarget) {
        if (data.IsPointerMoving())
            for (size_t i = 0; i < data.hovered.size(); ++i)
                ExecuteEvents::Execute(data.hovered[i].Get(), data, &IPointerMoveHandler::OnPointerMove);
        return;
    }

    // Shared ancestors stay hovered and hear nothing: going from Panel/A to Panel/B exits A and
    // enters B, while Panel keeps its state. Without a common root, both walks run to the top.
    Node* commonRoot = FindCommonRoot(data.pointerEnter.Get(), newEnterTarget);
    for (Node* t = data.pointerEnter.Get(); t && t != commonRoot; t = t->Parent()) {
        ExecuteEvents::Execute(t, data, &IPointerExitHandler::OnPointerExit);
        std::erase_if(data.hovered, [t](const Ref<Node>& h) { return h.Get() == t; });
    }
    data.pointerEnter = newEnterTarget;
    for (Node* t = newEnterTarget; t && t != commonRoot; t = t->Parent()) {
        ExecuteEvents::Execute(t, data, &IPointerEnterHandler::OnPointerEnter);
        data.hovered.emplace_back(t);
    }
}

// Compares the node that would handle the selection, not the node that was hit. It only clears and
// never selects the new handler itself.
void BaseInputModule::DeselectIfSelectionChanged(Node* currentOverGo, BaseEventData& eventData) {
    EventSystem* eventSystem = GetEventSystem();
    if (!eventSystem) return;
    Node* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
    if (selectHandler != eventSystem->CurrentSelectedGameObject())
        eventSystem->SetSelectedGameObject(nullptr, &eventData);
}

bool BaseInputModule::SendUpdateEventToSelectedObject() {
    EventSystem* eventSystem = GetEventSystem();
    Node* selected = eventSystem ? eventSystem->CurrentSelectedGameObject() : nullptr;
    if (!selected) return false;
    BaseEventData& data = GetBaseEventData();
    ExecuteEvents::Execute(selected, data, &IUpdateSelectedHandler::OnUpdateSelected);
    return data.used;
}
