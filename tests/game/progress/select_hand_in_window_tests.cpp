// In a real window with the shipped scene: every hand is owned through the debug menu, the
// select-hand button is clicked, the selection window shows the twelve pictures, another hand is
// equipped and the level reloads with it. Screenshots are written next to the test binary
// (select_hand_window.png, select_hand_equipped.png, new_hand_popup.png). Needs a display: run under xvfb-run
// (the test skips itself without one).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/window/window_runner.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/desktop/ad_mediation_stand_in.h"
#include "engine/platform/desktop/platform_settings.h"
#include "engine/platform/display.h"
#include "engine/platform/pointer_input.h"
#include "engine/render/screen_capture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "foundation/sound/sound_manager.h"
#include "game/flow/level.h"
#include "game/flow/main.h"
#include "game/player/hand.h"
#include "game/player/player.h"
#include "game/progress/ab_tests.h"
#include "game/progress/new_hand_popup_window.h"
#include "game/progress/select_hand_item.h"
#include "game/progress/select_hand_window.h"
#include "game/progress/ui_button.h"
#include "game/register_game_components.h"
#include "services/hypercasual/system_service.h"
#include "services/zenlo/debug_menu_base.h"
#include "tests/services/temp_data_dir.h"

namespace {
/// Screen pixels (top-left origin, as the device queue takes them) of the centre of a UI node.
Vec2 ScreenCentre(Node& node) {
    // Corners 0 and 2 are diagonal opposites, so their average is the centre in canvas units. The
    // scale factor turns it into pixels, and y is then flipped because the canvas counts from the
    // bottom: at a display height of 1280, a centre 200 pixels up becomes 1080.
    RectTransform* rect = node.GetComponent<RectTransform>();
    Canvas* canvas = node.GetComponentsInParent<Canvas>().back();  // the root canvas sets the scale
    Vec2 corners[4];
    rect->GetCanvasCorners(corners);
    const Vec2 centre = (corners[0] + corners[2]) * 0.5f * canvas->ScaleFactor();
    return {centre.x, static_cast<float>(Display::Height()) - centre.y};
}

// Queues one half of a tap; a click needs a call with true and then one with false at the same
// place. The time stamp is unscaled, so it keeps advancing while the game is paused.
void Tap(Vec2 screen, bool down) {
    PointerInput::Push({.phase = down ? PointerPhase::Down : PointerPhase::Up,
                        .pointerId = 0,
                        .position = screen,
                        .time = Time::UnscaledSinceStart()});
}

std::string Shot(const std::string& name) {
    return (std::filesystem::path(FLING_BINARY).parent_path() / name).string();
}
}  // namespace

class SelectHandInWindow : public ::testing::Test {
protected:
    // Without a display the skip leaves here and the test body does not run, but TearDown still
    // does, so TearDown must not rely on anything set below, such as the data folder.
    void SetUp() override {
        std::string reason;
        if (!CanOpenWindow(&reason)) GTEST_SKIP() << reason;
        // Created before any scene is loaded, so the game reads and writes its save in a temporary
        // folder.
        data = std::make_unique<TempDataDir>();
        Resources::SetRoot(FLING_ASSET_DIR);
        Resources::Clear();
        RegisterAllAssetLoaders();
        RegisterAllComponents(ComponentRegistry::Get());
        PointerInput::Clear();
        AdMediationStandIn::Reset();
        PlatformSettings settings;
        settings.ads.initializeSeconds = 0;
        settings.Apply();
        // A build whose hands table offers the whole collection; the shipped one has the starting hand only.
        AbTests::Skin = "v024_On_02_Oct";
    }
    void TearDown() override {
        AbTests::Skin = "v022_Off";
        PointerInput::Clear();
        Resources::Clear();
    }
    std::unique_ptr<TempDataDir> data;
};

// Plays a whole session through real pointer events. RunWindow calls the lambda again and again,
// and each call either waits or performs one step and moves on to the next. The results are
// gathered in local variables and checked after the window has closed, because most of the nodes
// involved exist only for part of the session.
TEST_F(SelectHandInWindow, AllHandsOwnedThroughDebugThenAnotherHandIsEquippedAndTheLevelReloads) {
    World world;
    // The audio system has to run, since the test later looks for the click on a sound channel.
    world.System<AudioSystem>().Start(AudioOutput::Device);
    Node* scene = Instantiate(world, "Scenes/Main");
    ASSERT_NE(scene, nullptr);
    Main* main = scene->GetComponentInChildren<Main>();
    ASSERT_NE(main, nullptr);
    int levelStarts = 0;
    // Subscribed before any frame runs, so the first level start is counted as well.
    main->OnLevelStarted.Add([&](const LevelReport&) { ++levelStarts; });
    // Starts with a value other than the expected HandChanged, so the final check passes only if
    // the event really came.
    LevelOutcome lastOutcome = LevelOutcome::Ended;
    main->OnLevelEnded.Add([&](const LevelReport& r) { lastOutcome = r.outcome; });

    const std::string windowShot = Shot("select_hand_window.png");
    const std::string equippedShot = Shot("select_hand_equipped.png");
    // Pictures from an earlier run are removed, so that finding the files at the end proves this
    // run wrote them.
    std::filesystem::remove(windowShot);
    std::filesystem::remove(equippedShot);
    // Listed in the order they are passed through. Press and release are separate steps, so each
    // lands in a different frame.
    enum class Step {
        WaitLevel,
        AllHands,
        ReleaseAllHands,
        CloseMenu,
        ReleaseClose,
        OpenWindow,
        ReleaseOpen,
        WaitItems,
        PickHand,
        ReleasePick,
        WaitReload,
        Done
    };
    Zenlo::DebugMenuBase* menu = nullptr;
    Step step = Step::WaitLevel;
    // Counts callbacks since it was last set to 0. It is raised before the switch, so a step
    // entered with 0 first sees 1.
    int wait = 0;
    int picturesShown = 0;
    std::string equippedHand;
    bool clickHeard = false;
    Vec2 target{0.0f};

    WindowOptions options;
    options.fixedFrameTime = 1.0 / 60.0;
    // An upper limit of 25 seconds at 60 frames a second. A step that never completes runs into
    // it, and the check on Done below reports it.
    options.frames = 1500;
    const int status = RunWindow(world, options, [&] {
        ++wait;
        switch (step) {
            case Step::WaitLevel:
                if (!main->level || wait < 30) return true;
                // The game starts with a single owned hand, and with nothing to choose from the
                // button stays hidden.
                EXPECT_FALSE(main->selectHandButton->node()->ActiveInHierarchy()) << "one hand: no button";
                // What the hidden tap code opens.
                main->systemService->ShowDebugMenu();
                step = Step::AllHands;
                wait = 0;
                return true;
            case Step::AllHands:
                menu = world.FindObjectOfType<Zenlo::DebugMenuBase>();
                if (!menu || !menu->Visible() || wait < 5) return true;
                target = ScreenCentre(*menu->allHandsButton->node());
                Tap(target, true);
                step = Step::ReleaseAllHands;
                return true;
            case Step::ReleaseAllHands:
                // Uses the position stored at the press instead of measuring again, so both halves
                // of the tap hit the same point even if the layout changes in between.
                Tap(target, false);
                step = Step::CloseMenu;
                wait = 0;
                return true;
            case Step::CloseMenu:
                if (wait < 5) return true;
                target = ScreenCentre(*menu->closeButton->node());
                Tap(target, true);
                step = Step::ReleaseClose;
                return true;
            case Step::ReleaseClose:
                Tap(target, false);
                step = Step::OpenWindow;
                wait = 0;
                return true;
            case Step::OpenWindow:
                // The menu has to be gone, and the button has to have appeared, which it does now
                // that more than one hand is owned.
                if (menu->Visible() || !main->selectHandButton->node()->ActiveInHierarchy() || wait < 5)
                    return true;
                target = ScreenCentre(*main->selectHandButton->node());
                Tap(target, true);
                step = Step::ReleaseOpen;
                return true;
            case Step::ReleaseOpen:
                Tap(target, false);
                step = Step::WaitItems;
                wait = 0;
                return true;
            case Step::WaitItems: {
                // Looked for on the first callback after the release only. The click clip lasts at
                // most a tenth of a second, six frames, so a later look could miss it.
                if (wait == 1 && main->systemService->SoundManager())
                    for (const Zenlo::SoundChannel& channel :
                         main->systemService->SoundManager()->SeChannels())
                        clickHeard |= channel.ClipName() == "Sounds/Click";
                // Waits for the window to be active and for 20 callbacks to pass before counting
                // and measuring its items.
                if (!main->selectHandWindow->node()->ActiveInHierarchy() || wait < 20) return true;
                Node* content = main->selectHandWindow->contentRoot.Get();
                picturesShown = 0;
                // An item counts only if its image has a sprite, so a picture that failed to load
                // lowers the number below twelve.
                for (const auto& child : content->Children())
                    if (SelectHandItem* item = child->GetComponent<SelectHandItem>();
                        item && item->handImage->sprite)
                        ++picturesShown;
                ScreenCapture::CaptureScreenshot(windowShot);
                // An owned hand other than the equipped one: the sixth of the table.
                Node* pick = content->Child(5);
                // The name is copied now, as the final checks run when the item may no longer
                // exist.
                equippedHand = pick->GetComponent<SelectHandItem>()->handMaster.name;
                target = ScreenCentre(*pick);
                step = Step::PickHand;
                wait = 0;
                return true;
            }
            case Step::PickHand:
                if (wait < 3) return true;  // the screenshot is taken after the next frame
                Tap(target, true);
                step = Step::ReleasePick;
                return true;
            case Step::ReleasePick:
                Tap(target, false);
                step = Step::WaitReload;
                wait = 0;
                return true;
            case Step::WaitReload:
                // The second start is the reload with the new hand. The 90 callbacks, 1.5 seconds,
                // are counted from the tap and not from that start.
                if (levelStarts < 2 || wait < 90) return true;
                ScreenCapture::CaptureScreenshot(equippedShot);
                step = Step::Done;
                wait = 0;
                return true;
            case Step::Done:
                // Three more callbacks let the requested screenshot be written; the third returns
                // false, which ends the session.
                return wait < 3;
        }
        return true;
    });
    ASSERT_EQ(status, kWindowOk);
    // Checked before the results, because a session that ran out of frames would make the values
    // below meaningless.
    ASSERT_EQ(step, Step::Done) << "the scripted session stopped early";
    EXPECT_EQ(picturesShown, 12) << "every hand's picture loads";
    EXPECT_TRUE(clickHeard) << "the button's click sound plays on a sound channel";
    EXPECT_EQ(Main::user->handName, equippedHand);
    EXPECT_EQ(lastOutcome, LevelOutcome::HandChanged);
    EXPECT_EQ(levelStarts, 2);
    // Guards the chain of pointers followed on the next line.
    ASSERT_TRUE(main->level && main->level->player && main->level->player->hand);
    // The hand's node carries the name from the hands table, so this shows that the level was
    // rebuilt with the chosen hand and not merely that the record changed.
    EXPECT_EQ(main->level->player->hand->node()->Name(), equippedHand);
    EXPECT_FALSE(main->selectHandWindow->node()->ActiveInHierarchy());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(std::filesystem::exists(windowShot));
    EXPECT_TRUE(std::filesystem::exists(equippedShot));
}

// Opens the popup directly instead of playing up to an offer, then waits for its button, takes a
// picture and taps. It guards against a fade-in that runs on scaled time, which would stand still
// while the popup holds the game paused.
TEST_F(SelectHandInWindow, NewHandPopupAnimatesWhileThePauseHoldsAndItsGetButtonOwnsTheHand) {
    // Replaces the skin from SetUp before the scene is created, to get the layout whose get button
    // needs no advert.
    AbTests::Skin = "v028_On_PopupNoAd";
    World world;
    Node* scene = Instantiate(world, "Scenes/Main");
    ASSERT_NE(scene, nullptr);
    Main* main = scene->GetComponentInChildren<Main>();
    NewHandPopupWindow* popup = main->newHandPopupWindow.Get();
    ASSERT_NE(popup, nullptr);
    UiButton* get = popup->getButtonB_GetWithNoAd.Get();
    const std::string shot = Shot("new_hand_popup.png");
    std::filesystem::remove(shot);
    bool opened = false, pressed = false, shotTaken = false;
    int frame = 0, afterClose = 0;
    Vec2 target{0.0f};
    WindowOptions options;
    options.fixedFrameTime = 1.0 / 60.0;
    options.frames = 900;
    const int status = RunWindow(world, options, [&] {
        ++frame;
        if (!opened) {
            // Half a second of frames and a loaded level come first, since the offer is stored in
            // the running game.
            if (!main->level || frame < 30) return true;
            Main::game->rewardData = RewardHandData{*Main::master->Find("HandCat"), true, false};
            main->StartRoutine(popup->Open("HandCat"));
            opened = true;
            return true;
        }
        if (!shotTaken) {
            // The button becomes active only after the fade-in, so it marks the moment when the
            // popup is complete.
            if (!get->node()->ActiveInHierarchy()) return true;
            ScreenCapture::CaptureScreenshot(shot);
            shotTaken = true;
            // Measured now and tapped on the next callback, so the picture is requested before the
            // tap can close the popup.
            target = ScreenCentre(*get->node());
            return true;
        }
        if (!pressed) {
            // Both halves are queued in the same callback, unlike in the test above, so a press
            // and release arriving within one frame must still count as a click.
            Tap(target, true);
            Tap(target, false);
            pressed = true;
            return true;
        }
        // While the popup is active the right side is not evaluated, so afterClose counts only
        // callbacks after it closed. The first two continue and the third ends the session.
        return popup->node()->ActiveSelf() || ++afterClose < 3;
    });
    ASSERT_EQ(status, kWindowOk);
    // A fade-in that never finished would use up the 900 frames, 15 seconds, and fail here.
    ASSERT_TRUE(shotTaken) << "the get button appeared after the fade-in, with the game paused";
    EXPECT_FALSE(popup->node()->ActiveSelf());
    EXPECT_EQ(Main::user->handName, "HandCat");
    EXPECT_FALSE(Main::game->rewardData.has_value());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(std::filesystem::exists(shot));
}
