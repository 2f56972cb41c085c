// The shipped showcase level (Scenes/Demo) plays itself headless through the real input path: its
// track aims, launches, catches and throws, so enemies die, and every pass brings a new one.
#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/node.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/platform/desktop/ad_mediation_stand_in.h"
#include "game/enemies/enemy.h"
#include "game/flow/demo_level.h"
#include "game/flow/level.h"
#include "game/flow/main.h"
#include "game/register_game_components.h"
#include "tests/services/log_capture.h"
#include "tests/services/temp_data_dir.h"

TEST(ShowcaseLevel, PlaysItselfKillingTheEnemyOfEveryPass) {
    TempDataDir data;
    LogCapture log;
    // The asset root, loaders and component types have to be in place before Instantiate builds
    // the shipped scene from them. Clearing first drops resources cached by earlier tests.
    Resources::SetRoot(FLING_ASSET_DIR);
    Resources::Clear();
    RegisterAllAssetLoaders();
    RegisterAllComponents(ComponentRegistry::Get());
    AdMediationStandIn::Reset();
    {
        // The inner scope destroys the world before the final Resources::Clear.
        World world;
        Node* scene = Instantiate(world, "Scenes/Demo");
        ASSERT_NE(scene, nullptr);
        Main* main = scene->GetComponentInChildren<Main>();
        ASSERT_NE(main, nullptr);
        int ended = 0;
        main->OnLevelEnded.Add([&](const LevelReport&) { ++ended; });
        // The level is loaded by the first frame, not by Instantiate, so main->level is read only
        // after it.
        world.Frame(1.0 / 60.0);
        ASSERT_TRUE(main->level);
        EXPECT_EQ(main->level->node()->Name(), "Showcase");
        DemoLevel* demo = main->level->GetDemoLevel();
        ASSERT_NE(demo, nullptr);
        const int killsBefore = Main::user->killCount;
        ASSERT_EQ(demo->enemies.size(), 1u);
        // A Ref compares equal to nullptr once its enemy is destroyed, where a raw pointer would
        // dangle.
        const Ref<Enemy> firstPass = demo->enemies[0];
        // Two passes of the 4.5 s track.
        for (int frame = 0; frame < 60 * 9; ++frame) world.Frame(1.0 / 60.0);
        // 540 frames at 60 per second make 9 s, two full passes. The user is static, so kills are
        // counted as a difference from the start.
        EXPECT_GE(Main::user->killCount - killsBefore, 2) << "the thrown enemy of each pass dies";
        EXPECT_EQ(firstPass, nullptr) << "the first pass's enemy was replaced";
        EXPECT_EQ(demo->enemies.size(), 1u);
        EXPECT_EQ(ended, 0) << "the showcase keeps playing";
    }
    Resources::Clear();
}
