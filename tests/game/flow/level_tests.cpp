/*
 * Tests a single level without the game loop: how its completion rule is chosen, which flags end
 * its routine, and how the countdown and hit stops behave. The fixture builds a Main and a Level
 * in code, and each test calls Init before it steps the level routine. The tests step that routine
 * by hand with MoveNext and advance the world separately, so they can change state between two
 * steps. User data, game data and the time scale are static state that the fixture resets on the
 * way out.
 */
#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/enemies/enemy_parent.h"
#include "game/flow/eliminate_rule.h"
#include "game/flow/level.h"
#include "game/flow/main.h"
#include "game/flow/manual_coroutine.h"
#include "game/flow/time_limit_rule.h"
#include "game/flow/time_limit_ui.h"
#include "tests/services/log_capture.h"
#include "tests/services/temp_data_dir.h"

namespace {
/// A level built in code, initialised by a Main that never starts (no scene around it).
struct LevelFixture {
    TempDataDir data;
    World world;
    // Members are initialised in the order they are declared, so the world must stay above the
    // main node, and that above the level node.
    Main* main = world.CreateNode("Main")->AddComponent<Main>();
    Node* levelNode = world.CreateNode("Level", main->node());
    Level* level = levelNode->AddComponent<Level>();

    LevelFixture() {
        main->SetEnabled(false);  // only Level::Init's argument; it never starts
        // Both objects are static on Main and are used by kills and by the completion rule. The
        // destructor clears them so that nothing leaks into the next test.
        Main::user = std::make_unique<UserData>();
        Main::game = std::make_unique<GameData>();
    }
    ~LevelFixture() {
        Main::user.reset();
        Main::game.reset();
        Time::SetTimeScale(1);
    }
};

/// Steps the level routine once per frame; the number of frames until it finished.
int FramesUntilFinished(World& world, Level& level, int maxFrames = 100) {
    // A frame follows each step that reports more to do, so the result is the number of such
    // steps. It is -1 when the routine is still running after maxFrames steps.
    ManualCoroutine co(level.CoLevel());
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (!co.MoveNext()) return frame;
        world.Frame(0.1);
    }
    return -1;
}
}  // namespace

TEST(Level, WithoutARuleTheLevelCompletesWhenItsEnemiesAreDead) {
    LevelFixture f;
    LogCapture log;
    EnemyParent* enemies = f.world.CreateNode("Enemies", f.levelNode)->AddComponent<EnemyParent>();
    f.level->enemyParent = enemies;
    f.level->Init(*f.main);
    EXPECT_EQ(log.Count(LogLevel::Info, "通常ステージのルールを設定"), 0) << "an editor-only message";
    // No rule was placed on the level, so Init supplied this one itself.
    ASSERT_NE(dynamic_cast<EliminateRule*>(f.level->completeRule.Get()), nullptr);

    ManualCoroutine co(f.level->CoLevel());
    EXPECT_TRUE(co.MoveNext());
    EXPECT_TRUE(co.MoveNext()) << "no kill yet";
    int kills = 0;
    f.level->OnIncrementKillCount.Add([&] { ++kills; });
    enemies->Kill(nullptr);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(Main::user->killCount, 1);
    EXPECT_TRUE(co.MoveNext()) << "the rule sets Completed; the routine ends one frame later";
    EXPECT_TRUE(f.level->Completed());
    EXPECT_FALSE(co.MoveNext());
}

TEST(Level, APendingHandRewardHoldsTheLevelOpen) {
    LevelFixture f;
    EnemyParent* enemies = f.world.CreateNode("Enemies", f.levelNode)->AddComponent<EnemyParent>();
    f.level->enemyParent = enemies;
    f.level->Init(*f.main);
    enemies->Kill(nullptr);
    // The only enemy is already dead, so from here on the pending data alone can keep the rule
    // from completing. Reward and hand selection are tried one at a time because either must be
    // enough.
    Main::game->rewardData = RewardHandData{{"HandOct", 30}, true, true};
    EXPECT_FALSE(f.level->completeRule->IsCompleted());
    Main::game->rewardData.reset();
    Main::game->selectHandData = SelectHandData{true};
    EXPECT_FALSE(f.level->completeRule->IsCompleted());
    Main::game->selectHandData.reset();
    EXPECT_TRUE(f.level->completeRule->IsCompleted());
}

TEST(Level, FlagsEndTheRoutineAndStopTheRule) {
    // A fresh level for each flag, since a finished routine cannot be used again. The flag is set
    // between two steps and the very next step must end the routine, but only Complete makes
    // Completed true.
    for (int which = 0; which < 3; ++which) {
        LevelFixture f;
        f.level->Init(*f.main);
        ManualCoroutine co(f.level->CoLevel());
        EXPECT_TRUE(co.MoveNext());
        if (which == 0) f.level->Complete();
        if (which == 1) f.level->Death();
        if (which == 2) f.level->SetRetry();
        EXPECT_FALSE(co.MoveNext()) << which;
        EXPECT_EQ(f.level->Completed(), which == 0);
    }
}

TEST(Level, TimeLimitRuleCompletesWhenTheTimeRunsOut) {
    LevelFixture f;
    TimeLimitUi* ui = f.world.CreateNode("Countdown", f.levelNode)->AddComponent<TimeLimitUi>();
    ui->countdownText = ui->node()->AddComponent<Text>();
    TimeLimitRule* rule = f.levelNode->AddComponent<TimeLimitRule>();
    // 1.05 lies halfway between two multiples of the 0.1 s frame, so rounding errors cannot move
    // the end to another frame.
    rule->timeLimit = 1.05f;
    rule->timeLimitUi = ui;
    f.level->Init(*f.main);
    EXPECT_EQ(f.level->completeRule.Get(), rule) << "found on the level's node";
    EXPECT_FLOAT_EQ(rule->leftTime, 1.05f);
    f.world.Frame(0.1);
    EXPECT_EQ(ui->countdownText->text, "0") << "0.95 s left shows 0";
    // 0.95 s more: eleven frames of 0.1 s in all.
    EXPECT_EQ(FramesUntilFinished(f.world, *f.level), 11);
    EXPECT_TRUE(f.level->Completed());
    EXPECT_TRUE(rule->isTimeOver);
}

TEST(Level, CountdownText) {
    LevelFixture f;
    TimeLimitUi* ui = f.world.CreateNode("Countdown", f.levelNode)->AddComponent<TimeLimitUi>();
    ui->countdownText = ui->node()->AddComponent<Text>();
    const std::pair<float, const char*> cases[] = {
        {10.9f, "10"}, {10.0f, "10"}, {0.4f, "0"}, {-0.4f, "0"}, {-3.0f, "0"}};
    for (auto [left, text] : cases) {
        // The cast cuts towards zero, so 10.9 gives 10 and -0.4 gives 0. For -3.0 it gives -3, and
        // there UpdateTime itself has to hold the text at 0.
        ui->UpdateTime(static_cast<int>(left));
        EXPECT_EQ(ui->countdownText->text, text) << left;
    }
    TimeLimitRule* rule = f.levelNode->AddComponent<TimeLimitRule>();
    rule->timeLimitUi = ui;
    f.level->Init(*f.main);
    EXPECT_FLOAT_EQ(rule->timeLimit, 11.0f) << "the default";
    f.world.Frame(0.1);
    EXPECT_EQ(ui->countdownText->text, "10") << "10.9 s left";
}

TEST(Level, OverlappingHitStopsEndWithTheFirst) {
    LevelFixture f;
    f.level->Init(*f.main);
    f.level->HitStop(0.21f);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.1f);
    double elapsed = 0;
    bool second = false;
    while (Time::TimeScale() != 1.0f && elapsed < 1) {
        // Frame takes unscaled time. The stop lasts 0.21 s on that clock; measured in time slowed
        // to a tenth it would take 2.1 s and run into the 1 s limit of this loop.
        f.world.Frame(0.01);
        elapsed += 0.01;
        // The small tolerance absorbs the rounding of ten additions of 0.01. The second stop
        // starts at 0.1 s and so would run to 0.31 s, but the scale is already back to 1 at 0.21
        // s.
        if (!second && elapsed >= 0.1 - 1e-9) {
            f.level->HitStop(0.21f);
            second = true;
        }
    }
    EXPECT_NEAR(elapsed, 0.21, 0.015);
    // The second one, still running, sets 1 again when it ends; nothing slows down meanwhile.
    for (int i = 0; i < 20; ++i) f.world.Frame(0.01);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

TEST(Level, HitStopEndsWithItsLevel) {
    LevelFixture f;
    f.level->Init(*f.main);
    f.level->HitStop(5);
    // The five second stop is far from over. Its routine dies with the level's node and never
    // restores the scale, so whoever removes a level during a stop must do that.
    f.world.Destroy(f.levelNode);
    f.world.Frame(0.01);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.1f) << "the game loop resets it when it loads the next level";
}
