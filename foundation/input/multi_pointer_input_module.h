#pragma once
// The UI input module for several pointers: every touch on its own pointer event data (enter,
// exit, down, up, click with a click count, drag, drop), and the mouse when no touch is on the
// screen. It sends no navigation events. Reads the device's pointer queue: pointer 0 is the mouse,
// 1, 2, ... are touches.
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

private:
    /// One touch of this frame: its last position (UI pixels) and whether it went down or up.
    struct TouchFrame {
        int pointerId = 0;
        Vec2 position{0.0f};
        bool pressed = false;
        bool released = false;
    };

    void ReadDevice();
    void ProcessTouches();
    void ProcessMouse();
    TouchFrame& Touch(int pointerId);

    Vec2 lastMousePosition{0.0f};
    Vec2 mousePosition{0.0f};
    Ref<Node> currentFocusedNode;

    // This frame's device input, rebuilt by UpdateModule (buffers reused).
    std::vector<TouchFrame> touches;
    bool mousePresent = false;
    bool mousePressed = false;
    bool mouseReleased = false;
};

}  // namespace Zenlo
