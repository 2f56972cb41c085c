#pragma once
// What the event system hands to handlers. Screen positions are display pixels with the origin at
// the bottom-left corner and y up. The pointer queue and camera screen points are top-left, y down:
// input modules flip on the way in (y' = UiSystem::ScreenSize().y - y), and so must code that casts
// a camera ray through an event position.
#include <vector>

#include "engine/core/node.h"
#include "engine/math/math.h"
#include "engine/ui/raycast_result.h"

class EventSystem;
class BaseInputModule;

class BaseEventData {
public:
    explicit BaseEventData(EventSystem* eventSystem) : eventSystem_(eventSystem) {}
    virtual ~BaseEventData() = default;

    EventSystem* GetEventSystem() const { return eventSystem_; }
    BaseInputModule* currentInputModule = nullptr;
    /// A handler that consumed the event marks it used.
    bool used = false;
    void Use() { used = true; }
    void Reset() { used = false; }

private:
    EventSystem* eventSystem_;
};

enum class InputButton { Left, Right, Middle };

class PointerEventData : public BaseEventData {
public:
    using BaseEventData::BaseEventData;

    /// The device's pointer id (0 the mouse, touches from 1).
    int pointerId = 0;
    Vec2 position{0.0f};
    /// Movement since the last event of this pointer.
    Vec2 delta{0.0f};
    Vec2 pressPosition{0.0f};
    Vec2 scrollDelta{0.0f};
    int clickCount = 0;
    /// Unscaled seconds of the last press.
    double clickTime = 0;
    InputButton button = InputButton::Left;

    /// The object under the pointer that took the enter event.
    Ref<Node> pointerEnter;
    /// The object that took the press (its down handler, or its click handler).
    Ref<Node> pointerPress;
    /// The previous pointerPress (click counting compares against it).
    Ref<Node> lastPress;
    /// The object the press ray hit, whether it handles the press or not.
    Ref<Node> rawPointerPress;
    Ref<Node> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    /// Every object that received enter and not yet exit, innermost first.
    std::vector<Ref<Node>> hovered;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;

    /// Sets pointerPress and remembers the previous one in lastPress.
    void SetPointerPress(Node* press) {
        if (pointerPress.Get() == press) return;
        lastPress = pointerPress;
        pointerPress = press;
    }
    bool IsPointerMoving() const { return glm::dot(delta, delta) > 0.0f; }
    bool IsScrolling() const { return glm::dot(scrollDelta, scrollDelta) > 0.0f; }
};
