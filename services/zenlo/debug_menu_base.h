#pragma once
// The debug menu behind the hidden tap code: versions, resolution, AB-test values, the advert
// debuggers, a save reset, the review prompt, and the frame-rate overlay and level-jump switches.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

class Button;
class Node;
class Text;
class Toggle;

namespace Zenlo {
namespace HyperCasual {
class SystemService;
}

class DebugMenuBase : public Component {
public:
    Ref<Node> visibleRoot;
    Ref<Text> versionsText;
    Ref<Text> resolutionText;
    Ref<Text> testGroupText;
    Ref<Toggle> fpsToggle;
    Ref<Toggle> lvMoveToggle;
    Ref<Button> mediationDebuggerButton;
    Ref<Button> creativeDebuggerButton;
    Ref<Button> resetSaveDataButton;
    Ref<Button> closeButton;
    Ref<Button> inAppReviewButton;
    /// Optional: runs the service's OnAllHandsButton.
    Ref<Button> allHandsButton;
    /// The game's save file in the data directory, removed by the reset button.
    std::string userRecordFile = "user_data.txt";

    void Fields(FieldVisitor& v) override;
    void Update() override;

    /// Wires the controls to the service and hides the menu; called once, after creation.
    void ManualStart(HyperCasual::SystemService* systemService);
    void Show();
    void Hide();
    bool Visible() const;

    /// The reset button: a fresh service record (saves refused until restart), no user file.
    void ResetSaveData();

private:
    void RefreshTestGroupText();
    void RefreshResolutionText();

    Ref<HyperCasual::SystemService> systemService;
};

}  // namespace Zenlo
