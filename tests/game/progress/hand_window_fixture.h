/*
 * Prepares a game in which the hand windows can be opened, clicked and checked against the saved
 * record. SetUp chooses the hands table, copies the window templates into the test's asset folder,
 * writes one level and sets up quick adverts; StartWith then saves a user record and starts the
 * game on it. Skin and advert settings that differ from the defaults have to be set before
 * StartWith. The remaining helpers press buttons, look up selection items and wait for an advert.
 */
#pragma once
// A running game (Main with a manual level) whose scene carries the real hand windows template,
// with the hands table of the collection ("v024_On_02_Oct": a new hand every 30 levels) and quick
// stand-in adverts.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/template.h"
#include "engine/platform/desktop/ad_mediation_stand_in.h"
#include "engine/platform/desktop/platform_settings.h"
#include "game/flow/main.h"
#include "game/player/input_manager.h"
#include "game/progress/ab_tests.h"
#include "game/progress/new_hand_popup_window.h"
#include "game/progress/select_hand_item.h"
#include "game/progress/select_hand_window.h"
#include "game/progress/ui_button.h"
#include "services/hypercasual/ad_service.h"
#include "services/hypercasual/system_service.h"
#include "tests/game/flow/game_test_world.h"

class HandWindowWorld : public GameTestWorld {
protected:
    void SetUp() override {
        GameTestWorld::SetUp();
        // Set before the game starts, since the hands table depends on it.
        AbTests::Skin = "v024_On_02_Oct";
        for (const char* prefab : {"Prefabs/UI/HandWindows.json", "Prefabs/UI/SelectHandItem.json"}) {
            std::filesystem::create_directories((assets / prefab).parent_path());
            // Without an overwrite option copy_file throws if the target exists, so the asset
            // folder has to be new for each test.
            std::filesystem::copy_file(std::filesystem::path(FLING_ASSET_DIR) / prefab, assets / prefab);
        }
        WriteManualLevel("A");
        WriteTable("T", "A");
        ConfigureAds(true, 1.0);
    }
    void TearDown() override {
        GameTestWorld::TearDown();
        // These are statics that would otherwise leak into later tests. They are restored after
        // the base class has finished with the game.
        AbTests::Skin = "v022_Off";
        AbTests::WithoutAdSkin = "v027_default_AdOn";
        AdMediationStandIn::Reset();
    }

    static void ConfigureAds(bool rewardGranted, double fillRate) {
        AdMediationStandIn::Reset();
        PlatformSettings settings;
        settings.ads.initializeSeconds = 0;
        settings.ads.loadSeconds = 0.1;
        settings.ads.showSeconds = 0.5;
        settings.ads.rewardGranted = rewardGranted;
        settings.ads.fillRate = fillRate;
        settings.Apply();
    }

    /// Saves the record the game will load, then starts the game with the hand windows in its scene.
    void StartWith(int level, std::vector<std::string> owned, std::vector<std::string> skipped = {}) {
        UserData user;
        user.level = level;
        // The first owned hand becomes the equipped one, and an empty list equips none. It must be
        // read before the next line moves the list away.
        user.handName = owned.empty() ? std::string() : owned.front();
        user.handNames = std::move(owned);
        user.skippedHandNames = std::move(skipped);
        user.Save();
        StartMain({"T"}, [this](Main& m) {
            windows = Instantiate(*world, "Prefabs/UI/HandWindows", m.node());
            ASSERT_NE(windows, nullptr);
            // The lookups go by node name, so renaming one of these nodes in the template breaks
            // every test built on this fixture.
            m.selectHandButton = windows->Find("SelectHandButton")->GetComponent<UiButton>();
            m.selectHandWindow = windows->Find("SelectHandWindow")->GetComponent<SelectHandWindow>();
            m.newHandPopupWindow = windows->Find("NewHandPopupWindow")->GetComponent<NewHandPopupWindow>();
            m.input = world->CreateNode("Input", m.node())->AddComponent<InputManager>();
            // The stand-in advert service, as the scene's system service has it.
            Node* ads = world->CreateNode("AdService", m.systemService->node());
            m.systemService->adService = ads->AddComponent<Zenlo::HyperCasual::AdService>();
        });
    }

    /// Presses a polled button for one frame, as a click would.
    void Click(UiButton* button) {
        // The flag is polled, so it is set first and a frame is run for the window to see it. What
        // the click starts may take further frames.
        button->justClicked = true;
        Frame();
    }
    void OpenSelectWindow() {
        Click(main->selectHandButton.Get());
        ASSERT_TRUE(main->selectHandWindow->node()->ActiveSelf());
    }
    std::vector<SelectHandItem*> Items() const {
        std::vector<SelectHandItem*> items;
        // Items being destroyed can still be among the children, so they are left out, and a
        // refilled list is not counted twice.
        for (const auto& child : main->selectHandWindow->contentRoot->Children())
            if (!child->IsDestroying()) items.push_back(child->GetComponent<SelectHandItem>());
        return items;
    }
    // Returns null when no live item shows that hand.
    SelectHandItem* Item(const std::string& hand) const {
        for (SelectHandItem* item : Items())
            if (item->handMaster.name == hand) return item;
        return nullptr;
    }
    Zenlo::HyperCasual::SystemService* Service() const { return main->systemService.Get(); }
    bool WaitForRewarded() {
        // Gives up after the limit of 600 and returns false, so callers assert on the result.
        return RunUntil([this] { return Service()->RewardedReady(); }, 600);
    }

    Node* windows = nullptr;
};
