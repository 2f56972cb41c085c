#pragma once
// The UI input module for several pointers: every touch on its own pointer event data (enter,
// exit, down, up, click with a click count, drag, drop), and the mouse (its three buttons and its
// wheel) when no touch is on the screen. It sends no navigation events. Reads the device's pointer
// queue: pointer 0 is the mouse, 1, 2, ... are touches. On desktops it ignores input while the
// application has no focus.
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/pointer_input_module.h"

namespace Zenlo {

class MultiPointerInputModule final : public PointerInputModule {
public:
    bool IsModuleSupported() const override { return true; }
    bool ShouldActivateModule() const override;
    void ActivateModule() override;
    void DeactivateModule() override;
    void UpdateModule() override;
    void Process() override;

    /// The object under the mouse at the last mouse processing.
    Node* GetCurrentFocusedNode() const { return currentFocusedNode.Get(); }
    /// The pointer event data last pressed or released, while it exists.
    const PointerEventData* InputPointerEvent() const;

    static constexpr int kMouseRightId = -2;
    static constexpr int kMouseMiddleId = -3;

private:
    /// One touch of this frame: its last position (UI pixels) and whether it went down or up.
    struct TouchFrame {
        int pointerId = 0;
        Vec2 position{0.0f};
        bool pressed = false;
        bool released = false;
    };

    /// This frame's presses and releases of one mouse button.
    struct ButtonFrame {
        bool pressed = false;
        bool released = false;
    };

    static bool HasFocus();
    void ReadDevice();
    void ProcessTouches();
    void ProcessMouse();
    /// Press, release and drag of a mouse button other than the left one.
    void ProcessMouseButton(int pointerId, InputButton button, const ButtonFrame& frame);
    /// Without the focus: a drag in progress ends where its pointer is, and the event is forgotten.
    void ReleaseOnFocusLoss();
    void Remember(const PointerEventData& data);
    TouchFrame& Touch(int pointerId);

    Vec2 lastMousePosition{0.0f};
    Vec2 mousePosition{0.0f};
    Ref<Node> currentFocusedNode;
    /// inputPointerEvent, by the id of its data (a lifted touch's data is gone with it).
    int inputPointerId = 0;
    bool hasInputPointer = false;

    // This frame's device input, rebuilt by UpdateModule (buffers reused).
    std::vector<TouchFrame> touches;
    bool mousePresent = false;
    ButtonFrame mouseButtons[3];
    Vec2 scrollDelta{0.0f};
};

}  // namespace Zenlo
