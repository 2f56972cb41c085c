/*
 * Feeds pointer events to a UiButton and checks its flags both during a frame and after it. The
 * "just" flags are cleared before world.Frame returns, so a probe component copies them in its own
 * Update and the tests read the copies. pointerDown outlives the frame and is read from the button
 * directly.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/progress/ui_button.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace {
/// What a reader polling in Update saw of the button during the last frame.
struct Probe : Component {
    UiButton* button = nullptr;
    bool down = false, clicked = false, up = false;
    void Update() override {
        down = button->justPointerDown;
        clicked = button->justClicked;
        up = button->justPointerUp;
    }
};
}  // namespace

class UiButtonTest : public UiTestScene {
protected:
    void SetUp() override {
        UiTestScene::SetUp();
        Node* node = AddRect("Button", Rect{100, 100, 200, 200});
        node->AddComponent<Image>();
        button = node->AddComponent<UiButton>();
        probe = world.CreateNode("Probe")->AddComponent<Probe>();
        // Has to be set before the first frame, because Update dereferences the pointer without a
        // check.
        probe->button = button;
        world.Frame(kFrame);
    }
    void Press(PointerPhase phase) {
        Push(phase, {200, 200});
        world.Frame(kFrame);
    }
    UiButton* button = nullptr;
    Probe* probe = nullptr;
};

TEST_F(UiButtonTest, FlagsLastOneFrameAndThePressIsHeldUntilRelease) {
    Press(PointerPhase::Down);
    EXPECT_TRUE(probe->down);
    EXPECT_FALSE(probe->clicked);
    // After the frame the "just" flags are gone; the hold stays.
    EXPECT_FALSE(button->justPointerDown);
    EXPECT_TRUE(button->pointerDown);

    Press(PointerPhase::Up);
    EXPECT_TRUE(probe->clicked);
    EXPECT_TRUE(probe->up);
    EXPECT_FALSE(probe->down);
    EXPECT_FALSE(button->pointerDown);
    EXPECT_FALSE(button->justClicked);

    // A frame without input must leave all three copies false, which shows that no flag is raised
    // twice for one event.
    world.Frame(kFrame);
    EXPECT_FALSE(probe->clicked || probe->up || probe->down);
}

TEST_F(UiButtonTest, DisablingClearsTheHoldAndADisabledButtonIgnoresThePointer) {
    Press(PointerPhase::Down);
    ASSERT_TRUE(button->pointerDown);
    button->SetActive(false);
    EXPECT_FALSE(button->pointerDown);
    // The press began on the enabled button, but releasing it after the disable must not complete
    // a click.
    Press(PointerPhase::Up);
    EXPECT_FALSE(probe->clicked);
}

TEST_F(UiButtonTest, ANonInteractiveGroupSwallowsClicks) {
    // The group sits on the canvas node and not on the button, so the button has to take account
    // of groups above it.
    canvasNode->AddComponent<CanvasGroup>()->interactable = false;
    Press(PointerPhase::Down);
    Press(PointerPhase::Up);
    EXPECT_FALSE(probe->clicked);
    EXPECT_FALSE(button->pointerDown);
}
