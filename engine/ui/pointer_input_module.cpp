/*
 * Turns pointer positions and button changes into calls on the handlers of UI objects. One
 * PointerEventData per pointer id lives in pointerData_ and carries press, drag and hover state
 * from frame to frame. UpdatePointer stores the raycast that the press, release, move and scroll
 * steps read, so it has to run before them. A press fills pointerPress and pointerDrag, a drag may
 * cancel the click, and a release reads both and then clears them.
 */
#include "engine/ui/pointer_input_module.h"

#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/execute_events.h"

bool PointerInputModule::IsPointerOverGameObject(int pointerId) const {
    PointerEventData* data = FindPointerData(pointerId);
    return data && data->pointerEnter;
}

// The returned reference points into a unique_ptr, so it survives adding other pointers but
// dangles after RemovePointerData or ClearSelection.
PointerEventData& PointerInputModule::GetPointerData(int pointerId, bool* created) {
    auto& slot = pointerData_[pointerId];
    if (created) *created = slot == nullptr;
    if (!slot) {
        slot = std::make_unique<PointerEventData>(GetEventSystem());
        slot->pointerId = pointerId;
    }
    // Clears only the used flag; the press, drag and hover state has to last between frames.
    slot->Reset();
    slot->currentInputModule = this;
    return *slot;
}

PointerEventData* PointerInputModule::FindPointerData(int pointerId) const {
    auto it = pointerData_.find(pointerId);
    return it == pointerData_.end() ? nullptr : it->second.get();
}

// Sends no exit or up events, so anything the pointer still hovers or holds must be dealt with
// first.
void PointerInputModule::RemovePointerData(int pointerId) {
    pointerData_.erase(pointerId);
}

void PointerInputModule::UpdatePointer(PointerEventData& data, Vec2 position) {
    // Must come before position is overwritten. New data starts at (0, 0), so a first position of
    // (300, 200) also gives a delta of (300, 200).
    data.delta = position - data.position;
    data.position = position;
    if (EventSystem* eventSystem = GetEventSystem()) eventSystem->RaycastAll(data, raycastResults_);
    data.pointerCurrentRaycast = FindFirstRaycast(raycastResults_);
    raycastResults_.clear();
}

void PointerInputModule::ProcessPress(PointerEventData& data, bool touch) {
    Node* currentOverGo = data.pointerCurrentRaycast.node.Get();
    data.eligibleForClick = true;
    // With no delta, ProcessDrag returns early until a later UpdatePointer reports movement.
    data.delta = Vec2(0.0f);
    data.dragging = false;
    // Set back to true before OnInitializePotentialDrag runs below, so a handler can switch the
    // threshold off for this one drag.
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    DeselectIfSelectionChanged(currentOverGo, data);

    // A touch has no hover before it lands, so it enters at the press.
    if (touch && data.pointerEnter.Get() != currentOverGo) HandlePointerExitAndEnter(data, currentOverGo);

    Node* pressed = ExecuteEvents::ExecuteHierarchy(currentOverGo, data, &IPointerDownHandler::OnPointerDown);
    // An object with only a click handler still becomes pointerPress, which the click test in
    // ProcessRelease needs.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);

    double now = Time::UnscaledSinceStart();
    // The last release moved the earlier object into lastPress, so this test must run before
    // SetPointerPress replaces it. Presses on one button at 10.0 and 10.2 s give a count of 2;
    // another at 10.6 s is 0.4 s later and starts again at 1.
    if (pressed == data.lastPress.Get() && now - data.clickTime < kDoubleClickSeconds)
        ++data.clickCount;
    else
        data.clickCount = 1;
    data.SetPointerPress(pressed);
    data.rawPointerPress = currentOverGo;
    data.clickTime = now;

    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(currentOverGo);
    if (Node* drag = data.pointerDrag.Get())
        ExecuteEvents::Execute(drag, data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void PointerInputModule::ProcessRelease(PointerEventData& data, bool touch) {
    Node* currentOverGo = data.pointerCurrentRaycast.node.Get();
    ExecuteEvents::Execute(data.pointerPress.Get(), data, &IPointerUpHandler::OnPointerUp);

    // A click needs the object that took the press to be the click handler found under the release
    // point, so sliding off a button before letting go gives none.
    Node* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
    if (data.pointerPress && data.pointerPress.Get() == clickHandler && data.eligibleForClick)
        ExecuteEvents::Execute(data.pointerPress.Get(), data, &IPointerClickHandler::OnPointerClick);
    else if (data.pointerDrag && data.dragging)
        ExecuteEvents::ExecuteHierarchy(currentOverGo, data, &IDropHandler::OnDrop);

    data.eligibleForClick = false;
    data.SetPointerPress(nullptr);
    data.rawPointerPress = nullptr;
    // End-drag follows the drop, and both run before dragging and pointerDrag are cleared, so
    // their handlers can still read the drag state.
    if (data.pointerDrag && data.dragging)
        ExecuteEvents::Execute(data.pointerDrag.Get(), data, &IEndDragHandler::OnEndDrag);
    data.dragging = false;
    data.pointerDrag = nullptr;

    if (touch) {
        // A lifted finger hovers nothing.
        ExecuteEvents::ExecuteHierarchy(data.pointerEnter.Get(), data, &IPointerExitHandler::OnPointerExit);
        data.pointerEnter = nullptr;
    } else if (currentOverGo != data.pointerEnter.Get()) {
        HandlePointerExitAndEnter(data, nullptr);
        HandlePointerExitAndEnter(data, currentOverGo);
    }
}

void PointerInputModule::ProcessMove(PointerEventData& data) {
    HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.node.Get());
}

void PointerInputModule::ProcessDrag(PointerEventData& data) {
    if (!data.IsPointerMoving() || !data.pointerDrag) return;
    if (!data.dragging) {
        EventSystem* eventSystem = GetEventSystem();
        float threshold = eventSystem ? static_cast<float>(eventSystem->pixelDragThreshold) : 0.0f;
        Vec2 moved = data.position - data.pressPosition;
        // Squared lengths avoid a root. With a threshold of 10, a move of (6, 8) from the press
        // gives 36 + 64 = 100 and just starts the drag.
        if (!data.useDragThreshold || glm::dot(moved, moved) >= threshold * threshold) {
            ExecuteEvents::Execute(data.pointerDrag.Get(), data, &IBeginDragHandler::OnBeginDrag);
            data.dragging = true;
        }
    }
    if (!data.dragging) return;
    // The drag went to another object than the press: the press ends without a click.
    if (data.pointerPress.Get() != data.pointerDrag.Get()) {
        ExecuteEvents::Execute(data.pointerPress.Get(), data, &IPointerUpHandler::OnPointerUp);
        // With pointerPress cleared here, the later release can't click, and its own
        // SetPointerPress(nullptr) returns early and leaves lastPress alone.
        data.eligibleForClick = false;
        data.SetPointerPress(nullptr);
        data.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute(data.pointerDrag.Get(), data, &IDragHandler::OnDrag);
}

void PointerInputModule::ProcessScroll(PointerEventData& data) {
    if (!data.IsScrolling()) return;
    Node* handler = ExecuteEvents::GetEventHandler<IScrollHandler>(data.pointerCurrentRaycast.node.Get());
    ExecuteEvents::ExecuteHierarchy(handler, data, &IScrollHandler::OnScroll);
}

void PointerInputModule::ClearSelection() {
    // The exits need the event data, so they run before the map is cleared.
    for (auto& [id, data] : pointerData_) HandlePointerExitAndEnter(*data, nullptr);
    pointerData_.clear();
    if (EventSystem* eventSystem = GetEventSystem())
        eventSystem->SetSelectedGameObject(nullptr, &GetBaseEventData());
}
