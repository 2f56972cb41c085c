/*
 * Takes a per-frame snapshot of the device's pointer queue and plays it back as presses, releases,
 * moves, drags and scrolls on pointer event data. UpdateModule has to run before Process, because
 * it rebuilds the touches, buttons and wheel that Process consumes. Each press or release also
 * stores its pointer's id, which InputPointerEvent and the focus-loss path use to look the data up
 * again.
 */
#include "foundation/input/multi_pointer_input_module.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/platform/application_focus.h"
#include "engine/platform/pointer_input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"

namespace Zenlo {

// Finds the touch's entry or appends one. The reference holds only until the next call, since
// appending can move the vector's elements.
MultiPointerInputModule::TouchFrame& MultiPointerInputModule::Touch(int pointerId) {
    auto it = std::find_if(touches.begin(), touches.end(),
                           [&](const TouchFrame& t) { return t.pointerId == pointerId; });
    return it != touches.end() ? *it : touches.emplace_back(TouchFrame{.pointerId = pointerId});
}

void MultiPointerInputModule::ReadDevice() {
    // The queue is top-left, y down; event data is bottom-left, y up, like the rest of the UI.
    const float height = UiSystem::ScreenSize().y;
    // With a height of 1920, a queue y of 100 becomes 1820.
    auto toUi = [height](Vec2 p) { return Vec2(p.x, height - p.y); };

    touches.clear();
    // Button flags last one frame, while mousePosition and mousePresent carry over, so a mouse
    // that sends no events stays where it was.
    for (ButtonFrame& b : mouseButtons) b = {};
    scrollDelta = PointerInput::FrameScroll();
    // Touches still down come first, in the order they went down; touches lifted this frame follow.
    for (const PointerEvent& active : PointerInput::ActivePointers())
        if (active.pointerId != 0) Touch(active.pointerId).position = toUi(active.position);
    for (const PointerEvent& e : PointerInput::FrameEvents()) {
        if (e.pointerId == 0) {
            mousePresent = true;
            mousePosition = toUi(e.position);
            // The button's numeric value is the index: ProcessMouse reads 0 as left, 1 as right
            // and 2 as middle.
            ButtonFrame& b = mouseButtons[static_cast<int>(e.button)];
            if (e.phase == PointerPhase::Down) b.pressed = true;
            if (e.phase == PointerPhase::Up) b.released = true;
            continue;
        }
        // A touch that goes down and up within one frame collects both flags in a single entry, at
        // its last position.
        TouchFrame& t = Touch(e.pointerId);
        t.position = toUi(e.position);
        if (e.phase == PointerPhase::Down) t.pressed = true;
        if (e.phase == PointerPhase::Up) t.released = true;
    }
}

bool MultiPointerInputModule::HasFocus() {
    return !ApplicationFocus::kMatters || ApplicationFocus::HasFocus();
}

const PointerEventData* MultiPointerInputModule::InputPointerEvent() const {
    return hasInputPointer ? FindPointerData(inputPointerId) : nullptr;
}

void MultiPointerInputModule::Remember(const PointerEventData& data) {
    inputPointerId = data.pointerId;
    hasInputPointer = true;
}

void MultiPointerInputModule::ReleaseOnFocusLoss() {
    PointerEventData* data = hasInputPointer ? FindPointerData(inputPointerId) : nullptr;
    if (data && data->dragging) ProcessRelease(*data, false);
    // Cleared even when no drag was running, so the release above happens once and not again in
    // each unfocused frame.
    hasInputPointer = false;
}

void MultiPointerInputModule::UpdateModule() {
    if (!HasFocus()) {
        ReleaseOnFocusLoss();
        return;
    }
    // Must precede ReadDevice, which overwrites mousePosition; ShouldActivateModule compares the
    // two to detect movement.
    lastMousePosition = mousePosition;
    ReadDevice();
}

bool MultiPointerInputModule::ShouldActivateModule() const {
    if (!BaseInputModule::ShouldActivateModule()) return false;
    const Vec2 moved = mousePosition - lastMousePosition;
    // The squared length is enough to tell whether the mouse moved. Of the buttons, only a left
    // press activates the module.
    return glm::dot(moved, moved) > 0.0f || !touches.empty() || mouseButtons[0].pressed;
}

void MultiPointerInputModule::ActivateModule() {
    if (!HasFocus()) return;
    BaseInputModule::ActivateModule();
    // Makes the movement zero, so travel from before the activation is not counted.
    lastMousePosition = mousePosition;
    EventSystem* eventSystem = GetEventSystem();
    if (!eventSystem) return;
    Node* toSelect = eventSystem->CurrentSelectedGameObject();
    // An existing selection is kept; the event system's first object is only the fallback.
    if (!toSelect) toSelect = eventSystem->firstSelectedGameObject.Get();
    eventSystem->SetSelectedGameObject(toSelect, &GetBaseEventData());
}

void MultiPointerInputModule::DeactivateModule() {
    BaseInputModule::DeactivateModule();
    ClearSelection();
}

void MultiPointerInputModule::Process() {
    if (!HasFocus()) return;
    SendUpdateEventToSelectedObject();
    ProcessTouches();
    // A touch lifted this frame is still in the list, so the mouse waits until the frame after the
    // last touch ends.
    if (touches.empty() && mousePresent) ProcessMouse();
}

void MultiPointerInputModule::ProcessTouches() {
    for (const TouchFrame& touch : touches) {
        bool created = false;
        PointerEventData& data = GetPointerData(touch.pointerId, &created);
        // A new or just-pressed touch has not moved yet.
        if (created || touch.pressed) data.position = touch.position;
        UpdatePointer(data, touch.position);
        if (touch.pressed) {
            // Press comes before release, so a tap that begins and ends in one frame gets both, in
            // order.
            ProcessPress(data, true);
            Remember(data);
        }
        if (touch.released) {
            ProcessRelease(data, true);
            Remember(data);
            // Last, because `data` refers to the entry being removed. Remember copied just the id,
            // which does not keep the data alive.
            RemovePointerData(touch.pointerId);
        } else {
            ProcessMove(data);
            ProcessDrag(data);
        }
    }
}

void MultiPointerInputModule::ProcessMouse() {
    bool created = false;
    PointerEventData& data = GetPointerData(kMouseLeftId, &created);
    // Fresh data starts at the mouse, so its first update shows no jump from a default position.
    if (created) data.position = mousePosition;
    data.button = InputButton::Left;
    UpdatePointer(data, mousePosition);
    currentFocusedNode = data.pointerCurrentRaycast.node;
    const ButtonFrame& left = mouseButtons[0];
    if (left.pressed) {
        ProcessPress(data, false);
        Remember(data);
    }
    if (left.released) {
        ProcessRelease(data, false);
        Remember(data);
    }
    ProcessMove(data);
    ProcessDrag(data);
    ProcessMouseButton(kMouseRightId, InputButton::Right, mouseButtons[1]);
    ProcessMouseButton(kMouseMiddleId, InputButton::Middle, mouseButtons[2]);

    PointerEventData& scrolled = GetPointerData(kMouseLeftId);
    // Written even when zero, so the previous frame's wheel movement does not linger in the data.
    scrolled.scrollDelta = scrollDelta;
    // Compares squared length, so wheel movement of up to about 1e-6 counts as none.
    if (glm::dot(scrollDelta, scrollDelta) > 1e-12f) ProcessScroll(scrolled);
}

void MultiPointerInputModule::ProcessMouseButton(int pointerId, InputButton button,
                                                 const ButtonFrame& frame) {
    bool created = false;
    PointerEventData& data = GetPointerData(pointerId, &created);
    if (created) data.position = mousePosition;
    data.button = button;
    UpdatePointer(data, mousePosition);
    if (frame.pressed) {
        ProcessPress(data, false);
        Remember(data);
    }
    if (frame.released) {
        ProcessRelease(data, false);
        Remember(data);
    }
    // ProcessMove is left to the left button's data, which follows the same mouse position.
    ProcessDrag(data);
}

}  // namespace Zenlo
