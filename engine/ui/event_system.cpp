/*
 * Runs UI input for one frame: Tick gathers the input modules on the node, updates the enabled
 * ones, settles which is current and lets it process. The selected node is kept here too, and
 * changing it sends deselect and then select. RaycastAll merges the hits of all enabled raycasters
 * into a single front-to-back list. The UI system holds the event system while it is enabled, and
 * Current looks it up there.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/base_input_module.h"
#include "engine/ui/base_raycaster.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/ui_system.h"

void EventSystem::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("firstSelectedGameObject", firstSelectedGameObject);
    v("pixelDragThreshold", pixelDragThreshold);
}

void EventSystem::OnEnable() {
    world().System<UiSystem>().AddEventSystem(this);
}

// The current module is deactivated first, while this event system is still registered.
void EventSystem::OnDisable() {
    if (BaseInputModule* module = currentModule_.Get()) module->DeactivateModule();
    currentModule_ = nullptr;
    if (auto* ui = world().FindSystem<UiSystem>()) ui->RemoveEventSystem(this);
}

EventSystem* EventSystem::Current() {
    World* world = World::Current();
    UiSystem* ui = world ? world->FindSystem<UiSystem>() : nullptr;
    return ui ? ui->CurrentEventSystem() : nullptr;
}

// A deselect handler still sees the old selection and a select handler sees the new one. Passing
// null just clears, and selecting the same node again sends nothing. `selecting_` refuses nested
// changes, which would otherwise send events in the middle of this exchange.
void EventSystem::SetSelectedGameObject(Node* selected, BaseEventData* eventData) {
    if (selecting_) {
        Log::Error("EventSystem.SetSelectedGameObject: called from a select or deselect handler; ignored");
        return;
    }
    if (selected_.Get() == selected) return;
    BaseEventData& data = eventData ? *eventData : baseEventData_;
    selecting_ = true;
    ExecuteEvents::Execute(selected_.Get(), data, &IDeselectHandler::OnDeselect);
    selected_ = selected;
    ExecuteEvents::Execute(selected, data, &ISelectHandler::OnSelect);
    selecting_ = false;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    results.clear();
    UiSystem* ui = world().FindSystem<UiSystem>();
    if (!ui) return;
    const auto& raycasters = ui->Raycasters();
    for (size_t i = 0; i < raycasters.size(); ++i)
        if (raycasters[i]->IsActiveAndEnabled()) raycasters[i]->Raycast(eventData, results);
    // Raycaster priorities outrank everything about the hits themselves: a hit from a raycaster
    // with priority 5 precedes one from a raycaster left at INT_MIN, even if the latter is nearer.
    std::sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        BaseRaycaster* ma = a.module.Get();
        BaseRaycaster* mb = b.module.Get();
        if (ma != mb && ma && mb) {
            if (ma->SortOrderPriority() != mb->SortOrderPriority())
                return ma->SortOrderPriority() > mb->SortOrderPriority();
            if (ma->RenderOrderPriority() != mb->RenderOrderPriority())
                return ma->RenderOrderPriority() > mb->RenderOrderPriority();
        }
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        // Depth is compared only within one raycaster; hits from different ones go on to distance.
        if (ma == mb && a.depth != b.depth) return a.depth > b.depth;
        if (a.distance != b.distance) return a.distance < b.distance;
        if (ma != mb) return ma < mb;  // keeps the order strict across raycasters of equal rank
        return a.index < b.index;
    });
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    BaseInputModule* module = currentModule_.Get();
    return module && module->IsPointerOverGameObject(pointerId);
}

// The old module shuts down before the new one starts, and `currentModule_` already names the new
// one when ActivateModule runs. Asking for the current module again does nothing, so Tick can call
// this every frame.
void EventSystem::ChangeModule(BaseInputModule* module) {
    if (currentModule_.Get() == module) return;
    if (BaseInputModule* old = currentModule_.Get()) old->DeactivateModule();
    currentModule_ = module;
    if (module) module->ActivateModule();
}

void EventSystem::Tick() {
    modules_.clear();
    node()->GetComponents(modules_);
    if (BaseInputModule* current = currentModule_.Get(); current && !current->IsActiveAndEnabled())
        ChangeModule(nullptr);
    // Every enabled module is updated before the choice below, so ShouldActivateModule can judge
    // by this frame's input.
    for (BaseInputModule* module : modules_)
        if (module->IsActiveAndEnabled()) module->UpdateModule();

    // The first willing module in component order wins, even over a current one that is still
    // willing. If none is willing, the current module stays.
    for (BaseInputModule* module : modules_) {
        if (module->IsActiveAndEnabled() && module->IsModuleSupported() && module->ShouldActivateModule()) {
            ChangeModule(module);
            break;
        }
    }
    // With no current module, the first enabled and supported one is taken although it did not
    // ask.
    if (!currentModule_) {
        for (BaseInputModule* module : modules_) {
            if (module->IsActiveAndEnabled() && module->IsModuleSupported()) {
                ChangeModule(module);
                break;
            }
        }
    }
    // A module activated in this frame already processes it, so no input waits a frame.
    if (BaseInputModule* current = currentModule_.Get()) current->Process();
}
