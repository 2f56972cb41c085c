/*
 * Replays the frame's left-button events, in queue order, into one PointerEventData and drives the
 * inherited press, move, drag and release steps from it. A press claims the pointer by its id, and
 * until that id comes up the events of other ids are dropped. A frame without events repeats the
 * last position instead.
 */
#include "engine/ui/standalone_input_module.h"

#include "engine/platform/pointer_input.h"
#include "engine/ui/ui_system.h"

void StandaloneInputModule::DeactivateModule() {
    ClearSelection();
    known_ = pressed_ = false;
}

void StandaloneInputModule::Process() {
    SendUpdateEventToSelectedObject();
    PointerEventData& data = GetPointerData(kMouseLeftId);
    const auto events = PointerInput::FrameEvents();
    const float screenHeight = UiSystem::ScreenSize().y;

    for (const PointerEvent& event : events) {
        if (event.button != PointerButton::Left) continue;  // one pointer: the left button's
        const Vec2 position{event.position.x, screenHeight - event.position.y};  // the queue is top-left
        // Seeding from the first event makes the stored and new positions equal when UpdatePointer
        // runs, so no jump from an older place is left between them.
        if (!known_) {
            data.position = position;
            known_ = true;
        }
        switch (event.phase) {
            case PointerPhase::Down:
                if (pressed_) break;
                pressed_ = true;
                pressedId_ = event.pointerId;
                data.pointerId = event.pointerId;
                UpdatePointer(data, position);
                // A finger lands without hovering first: enter before the press, as touches do.
                ProcessPress(data, true);
                ProcessMove(data);
                ProcessDrag(data);
                break;
            case PointerPhase::Move:
                if (pressed_ && event.pointerId != pressedId_) break;
                UpdatePointer(data, position);
                ProcessMove(data);
                ProcessDrag(data);
                break;
            case PointerPhase::Up:
                // With pointer 3 pressed, an Up from pointer 5 ends nothing: 3 stays pressed until
                // its own Up.
                if (!pressed_ || event.pointerId != pressedId_) break;
                pressed_ = false;
                UpdatePointer(data, position);
                ProcessRelease(data, false);
                ProcessMove(data);
                break;
        }
    }
    // A still pointer over moving UI still enters and leaves what passes under it.
    if (events.empty() && known_) {
        UpdatePointer(data, data.position);
        ProcessMove(data);
    }
}
