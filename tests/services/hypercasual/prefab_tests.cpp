/*
 * Loads the shipped service prefabs from the asset directory and drives them by frames, taps and
 * button presses. SetUp registers the prefab types and sets the resource root, which has to happen
 * before a prefab is instantiated, and adds the event system that turns queued pointer input into
 * clicks. StartServices builds the kit and the service, attaches the advert placeholder and waits
 * for firebase; the tests then look at the log, the components and the canvas. That canvas is
 * expected to be enabled only while something on it shows, and its state is read after a frame has
 * run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/audio_components.h"
#include "engine/core/component_registry.h"
#include "engine/core/resources.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/template.h"
#include "engine/platform/display.h"
#include "engine/platform/engine_state.h"
#include "engine/platform/pointer_input.h"
#include "engine/render/render_registration.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/standalone_input_module.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_components.h"
#include "foundation/register_foundation_components.h"
#include "services/hypercasual/ad_service.h"
#include "services/hypercasual/adjust_wrapper.h"
#include "services/hypercasual/cpi_test_kit.h"
#include "services/hypercasual/debug_text.h"
#include "services/hypercasual/fps_view.h"
#include "services/hypercasual/register_service_components.h"
#include "services/hypercasual/system_service.h"
#include "services/stand_ins/ad_placeholder_view.h"
#include "services/zenlo/ad_keys.h"
#include "services/zenlo/debug_menu_base.h"
#include "services/zenlo/hidden_command.h"
#include "services/zenlo/no_connection_window.h"
#include "tests/services/service_prefab_types.h"
#include "tests/services/service_test_world.h"

using namespace Zenlo;
using namespace Zenlo::HyperCasual;

namespace {
class PrefabTest : public ServiceTestWorld {
protected:
    void SetUp() override {
        ServiceTestWorld::SetUp();
        RegisterServicePrefabTypes();
        Resources::SetRoot(FLING_ASSET_DIR);
        // The tap positions in these tests count on the 540 x 960 screen that this leaves.
        Display::Reset();
        Node* events = world->CreateNode("EventSystem");
        events->AddComponent<EventSystem>();
        events->AddComponent<StandaloneInputModule>();
    }
    void TearDown() override {
        ResetEngineState();
        ServiceTestWorld::TearDown();
    }

    /// The service layer's scene with the CPI kit, started as the game starts it.
    SystemService& StartServices() {
        Node* kitNode = Instantiate(*world, "Zenlo/HyperCasual/Prefabs/CpiKit");
        EXPECT_NE(kitNode, nullptr);
        kit = kitNode->GetComponent<CpiTestKit>();
        Node* root = Instantiate(*world, "Zenlo/Prefabs/SystemService");
        EXPECT_NE(root, nullptr);
        service = root->GetComponent<SystemService>();
        AdPlaceholderView::AttachTo(*world);
        // This frame lets the kit start by itself. ManualStart then receives the kit, which ends
        // up Released once the service has its parts.
        Frame();
        service->ManualStart(kit, {AbTestEntry(0, "LevelLoop", {"a", "b"})}, nullptr);
        // Firebase is not there as soon as ManualStart returns, so frames run until it appears or
        // the limit of 5 is reached.
        EXPECT_TRUE(RunUntil([this] { return service->firebase != nullptr; }, 5));
        return *service;
    }
    void Tap(Vec2 screen) {
        // Press and release go into separate frames, so that the input module sees the pointer
        // held down before it is let go.
        PointerInput::Push({PointerPhase::Down, 0, screen, 0});
        Frame();
        PointerInput::Push({PointerPhase::Up, 0, screen, 0});
        Frame();
    }
    /// The centre of a node's rect on the screen (the canvas is 1080 x 1920 on a 540 x 960 screen).
    static Vec2 ScreenCentre(const Node& node) {
        const RectTransform* rect = node.GetComponent<RectTransform>();
        Vec2 corners[4];
        rect->GetCanvasCorners(corners);
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre.
        const Vec2 centre = (corners[0] + corners[2]) * 0.5f;
        // The canvas has twice the screen's size and its y runs upwards, while the screen's y runs
        // down from the top: a centre of (1000, 1800) becomes (500, 60).
        return {centre.x * 0.5f, 960 - centre.y * 0.5f};
    }

    CpiTestKit* kit = nullptr;
    SystemService* service = nullptr;
};
}  // namespace

TEST_F(PrefabTest, EveryServicePrefabLoadsAndIsWired) {
    for (const char* path :
         {"Zenlo/Prefabs/SystemService", "Zenlo/Prefabs/DebugMenu", "Zenlo/Prefabs/FpsView",
          "Zenlo/Prefabs/NoConnectionWindow", "Zenlo/HyperCasual/Prefabs/CpiKit"}) {
        SCOPED_TRACE(path);
        EXPECT_NE(Resources::Load<Template>(path), nullptr);
    }
    // A template can come back non-null although an error was logged on the way, so the log is
    // checked as well, here for loading and again below for starting.
    for (const LogLine& l : logs) EXPECT_NE(l.level, LogLevel::Error) << l.message;

    SystemService& s = StartServices();
    EXPECT_EQ(kit->state(), CpiTestKit::State::Released);
    EXPECT_TRUE(s.adjust);
    EXPECT_EQ(s.resolutionSettings.urpAssets.size(), 3u);
    EXPECT_EQ(s.BuildVersion(), 1);
    EXPECT_TRUE(s.adService->Ready());
    EXPECT_FALSE(s.levelButtonsRoot->ActiveSelf());
    Frame();
    EXPECT_FALSE(s.canvas->Enabled());  // nothing on it shows
    for (const LogLine& l : logs) EXPECT_NE(l.level, LogLevel::Error) << l.message;
}

TEST_F(PrefabTest, TheTapCodeOpensTheDebugMenuAndItsSwitchesWork) {
    SystemService& s = StartServices();
    // The screen is a 3 x 3 grid of 180 x 320 cells numbered like a keypad, with 1 to 3 at the
    // bottom. 7 has column 0 and row 2, which is the point (90, 160); 9, 3 and 1 follow at (450,
    // 160), (450, 800) and (90, 800), so the code runs clockwise round the corners.
    for (int digit : {7, 9, 3, 1}) {
        const int column = (digit - 1) % 3, row = (digit - 1) / 3;
        Tap({(column + 0.5f) * 180, 960 - (row + 0.5f) * 320});
    }
    ASSERT_TRUE(s.debugMenu);
    EXPECT_TRUE(s.debugMenu->Visible());
    Frame();
    EXPECT_TRUE(s.canvas->Enabled());
    EXPECT_NE(s.debugMenu->versionsText->text.find("build: 1"), std::string::npos);
    // The value after the prefix is drawn at random from a and b, so only the start of the text is
    // fixed.
    EXPECT_EQ(s.debugMenu->testGroupText->text.rfind("0: LevelLoop_", 0), 0u);

    s.debugMenu->fpsToggle->SetIsOn(true);
    ASSERT_TRUE(s.fpsView);
    Frames(3);
    EXPECT_EQ(s.fpsView->text->Text().rfind("AVG: ", 0), 0u);
    s.debugMenu->lvMoveToggle->SetIsOn(true);
    EXPECT_TRUE(s.levelButtonsRoot->ActiveSelf());
    int next = 0;
    s.OnNextLevelButton = [&] { ++next; };
    s.nextLevelButton->Press();
    EXPECT_EQ(next, 1);

    // Reset: a fresh record, saves refused until restart, and the user file removed.
    const std::string userFile = (dataDir / "user_data.txt").string();
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // reset looks for it.
    std::ofstream(userFile) << "x";
    s.debugMenu->ResetSaveData();
    EXPECT_FALSE(std::filesystem::exists(userFile));
    EXPECT_TRUE(Logged("SaveData has been reseted. REBOOT APPLICATION.", LogLevel::Warning));
    // Changing a setting saves the record, which makes this a simple way to trigger a save that
    // must be refused.
    s.SetEnableVibration(false);
    EXPECT_TRUE(Logged("Save() is ignored.", LogLevel::Error));

    // The menu, the frame-rate overlay and the level buttons all sit on the canvas. Each has to be
    // hidden before the next frame can switch it off.
    s.debugMenu->closeButton->Press();
    s.debugMenu->fpsToggle->SetIsOn(false);
    s.debugMenu->lvMoveToggle->SetIsOn(false);
    Frame();
    EXPECT_FALSE(s.canvas->Enabled());
}

TEST_F(PrefabTest, TheShippedServiceHoldsNoAdvertPlaceholderUntilTheDesktopAttachesOne) {
    Node* root = Instantiate(*world, "Zenlo/Prefabs/SystemService");
    ASSERT_NE(root, nullptr);
    Node* ads = root->GetComponentInChildren<AdService>(true)->node();
    EXPECT_EQ(ads->GetComponent<AdPlaceholderView>(), nullptr);
    AdPlaceholderView::AttachTo(*world);
    // A second call must find the placeholder already there and add no other.
    AdPlaceholderView::AttachTo(*world);
    EXPECT_EQ(ads->GetComponents<AdPlaceholderView>().size(), 1u);
}

TEST_F(PrefabTest, TheAdvertPlaceholderShowsWhileAnAdvertPlaysAndTheEmergencyButtonLiesOverIt) {
    // With this set the advert does not end by itself, so the routine below can finish only
    // through the emergency button.
    settings.ads.neverCloses = true;
    ApplySettings();
    SystemService& s = StartServices();
    AdPlaceholderView* view = s.adService->node()->GetComponent<AdPlaceholderView>();
    ASSERT_TRUE(RunUntil([&] { return s.InterstitialReady(); }, 3));
    EXPECT_TRUE(view->ShowingBanner());
    // Puts the timer past the 30 handed to the routine, so the advert may show without 30 seconds
    // of frames being run first.
    s.interstitialTimer = 40;
    RoutineHandle show = s.StartRoutine(s.CoTryShowInterstitial(30, std::nullopt));
    Frames(2);
    EXPECT_TRUE(view->ShowingAdvert());
    EXPECT_FALSE(s.canvas->Enabled());
    // The canvas is off while the advert starts. After these 360 frames the advert is still up,
    // and the canvas has come back to carry the emergency button.
    Frames(6 * 60);
    ASSERT_TRUE(s.adService->AnyVisible());
    EXPECT_TRUE(s.canvas->Enabled());
    // A tap on the emergency button, through the pointer, leaves the advert.
    Tap(ScreenCentre(*s.adService->emergencyNextButton->node()));
    ASSERT_TRUE(RunUntil([&] { return !world->Routines().IsRunning(show); }, 1));
    // An advert left through the emergency button still counts as shown.
    EXPECT_TRUE(s.LastInterstitialShown());
    Frame();
    EXPECT_FALSE(view->ShowingAdvert());
    EXPECT_FALSE(s.canvas->Enabled());
}
