#pragma once
// The in-game overlay owned by Main: the header (level number, kill counter), the level-reset
// button, the level-complete banner and the tutorial finger shown until the first touch.
#include "engine/core/component.h"
#include "engine/core/object.h"

class KillCount;
class LevelCountABTest;
class Node;
class Text;
namespace Zenlo::HyperCasual {
class LevelComplete;
}

class MainUi : public Component {
public:
    /// The header shows "Level " + count (Main passes the 0-based index).
    void UpdateLevelCount(int count);
    /// Shows or hides the level text and the kill counter together.
    void EnableHeader(bool isEnable);
    /// Chooses the kill counter style and the level text's look; run at every level start.
    void Init();
    /// Redraws the kill counter; subscribed to each level's OnIncrementKillCount.
    void UpdateKillCount();
    void SetEnableLevelResetButton(bool isEnable);
    /// Hides the tutorial finger for good (every fresh press, the hand windows).
    void HideFingerUi();
    void ShowLevelComplete();
    void HideLevelComplete();

    void Fields(FieldVisitor& v) override;

    /// The level-complete banner.
    Ref<Zenlo::HyperCasual::LevelComplete> levelComplete;
    /// The button bound to Main.LevelReset.
    Ref<Node> levelResetButton;
    Ref<Text> levelText;
    Ref<KillCount> killCountUi;
    Ref<Node> fingerUi;
    Ref<LevelCountABTest> levelCountAbTest;
};
