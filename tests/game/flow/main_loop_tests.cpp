/*
 * Plays the whole game loop on small level tables written for each test, and checks which level
 * comes next, what is saved and what is logged. A test first writes levels and a table, optionally
 * stores a drawn group or a user index, and only then calls StartMain, which reads them. After
 * that it sets flags on the current level or on Main and runs frames until the fixture's started
 * and ended lists show the result. Main::user holds the progress in memory while SavedUser reads
 * what was stored, and several tests depend on the two being different.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/fracture/fracture.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/flow/complete_rule.h"
#include "game/flow/main_ui.h"
#include "game/player/input_manager.h"
#include "game/progress/select_hand_window.h"
#include "game/progress/ui_button.h"
#include "services/hybridcasual/local_save_data_utility.h"
#include "tests/game/flow/game_test_world.h"

class MainLoop : public GameTestWorld {
protected:
    /// Twelve levels L00 ... L11 in the table "Twelve".
    void WriteTwelve() const {
        std::string table;
        for (int i = 0; i < 12; ++i) {
            // The extra zero gives every name two digits, so an expected path such as Levels/L05
            // follows directly from the index.
            std::string name = (i < 10 ? "L0" : "L") + std::to_string(i);
            WriteManualLevel(name);
            table += name + "\n";
        }
        WriteTable("Twelve", table);
    }
    /// Completes the current level and runs until the next one has started.
    void CompleteAndAdvance() {
        // The count is taken before completing, because the next level starts only after the
        // presentation has played. A fatal assertion here leaves this helper but not the test that
        // called it.
        const size_t before = started.size();
        main->LevelComplete();
        ASSERT_TRUE(RunUntil([&] { return started.size() > before; }));
    }
};

TEST_F(MainLoop, HeaderIsHiddenOnTheVeryFirstLevelOnly) {
    WriteManualLevel("A");
    WriteManualLevel("B");
    WriteTable("T", "A\nB");
    StartMain({"T"});
    ASSERT_NE(CurrentLevel(), nullptr);
    EXPECT_EQ(CurrentPath(), "Levels/A");
    // The header depends on the level index: it is hidden at 0 and shown from 1 on.
    EXPECT_FALSE(HeaderShown());
    EXPECT_EQ(LevelText(), "Level 0");

    CompleteAndAdvance();
    EXPECT_EQ(CurrentPath(), "Levels/B");
    EXPECT_TRUE(HeaderShown());
    EXPECT_EQ(LevelText(), "Level 1");
    EXPECT_EQ(SavedUser().level, 1);
}

TEST_F(MainLoop, LevelIndexBeyondTheTableFollowsTheLoopMode) {
    WriteTwelve();
    struct Case {
        const char* mode;
        int index;
        const char* path;
    };
    const Case cases[] = {
        {"v036_default_off", 11, "Levels/L11"},      {"v036_default_off", 12, "Levels/L00"},
        {"v036_default_off", 25, "Levels/L01"},      {"v036_update_skip5Loop", 12, "Levels/L05"},
        {"v036_update_skip5Loop", 18, "Levels/L11"}, {"v036_update_skip5Loop", 19, "Levels/L05"},
        {"v036_update_skip5Loop", 3, "Levels/L03"},
    };
    for (const Case& c : cases) {
        StoreDrawnGroups("Twelve", c.mode);
        StoreUserLevel(c.index);
        // The list outlives each StartMain, so it is emptied to keep back() and the path tied to
        // this case.
        started.clear();
        StartMain({"Twelve"});
        EXPECT_EQ(CurrentPath(), c.path) << c.mode << " " << c.index;
        // Only the choice of line wraps; the reported index keeps counting past the table.
        EXPECT_EQ(started.back().index, c.index);
    }
}

TEST_F(MainLoop, RandomLoopPicksAnyLevelOfTheTable) {
    WriteTwelve();
    StoreDrawnGroups("Twelve", "v036_update_random");
    std::set<std::string> seen;
    for (uint64_t seed = 0; seed < 40; ++seed) {
        Random::InitState(seed);
        // Index 30 is past the twelve lines, which is what makes the loop draw at random. The seed
        // set above makes each draw repeatable.
        StoreUserLevel(30);
        started.clear();
        StartMain({"Twelve"});
        ASSERT_EQ(CurrentPath().rfind("Levels/L", 0), 0u);
        seen.insert(CurrentPath());
    }
    // Forty draws from twelve levels must give at least seven different ones, so a draw stuck on a
    // few lines fails.
    EXPECT_GT(seen.size(), 6u);
}

TEST_F(MainLoop, RandomLoopDrawsAgainOverBadLinesWithoutSpendingProgress) {
    WriteManualLevel("A");
    WriteManualLevel("B");
    // Six lines, of which three are blank and one names no level, so four of six draws have to be
    // repeated.
    WriteTable("T", "A\n\n\n\nMissing\nB");
    StoreDrawnGroups("T", "v036_update_random");
    for (uint64_t seed = 0; seed < 20; ++seed) {
        Random::InitState(seed);
        StoreUserLevel(10);
        started.clear();
        StartMain({"T"});
        ASSERT_FALSE(started.empty()) << "seed " << seed;
        EXPECT_TRUE(CurrentPath() == "Levels/A" || CurrentPath() == "Levels/B") << CurrentPath();
        // A repeated draw leaves the index alone, unlike the ordered search, which moves the index
        // forward over each bad line.
        EXPECT_EQ(Main::user->level, 10) << "seed " << seed;
    }
}

TEST_F(MainLoop, AnOutcomeIsReportedOnlyOnceItIsSaved) {
    WriteManualLevel("A");
    WriteManualLevel("B");
    WriteTable("T", "A\nB");
    StartMain({"T"});
    std::vector<int> savedAtReport;
    // The stored data is read inside the callback, so the value shows what had been saved at the
    // moment of the report. It must already be 1, the index after the finished level.
    main->OnLevelEnded.Add([&](const LevelReport&) { savedAtReport.push_back(SavedUser().level); });
    CurrentLevel()->Complete();
    ASSERT_TRUE(RunUntil([&] { return started.size() == 2; }));
    ASSERT_EQ(savedAtReport.size(), 1u);
    EXPECT_EQ(savedAtReport[0], 1);
}

TEST_F(MainLoop, UnknownLoopModeRepeatsTheTableInsteadOfSearchingForever) {
    WriteTwelve();
    StoreDrawnGroups("Twelve", "v099_from_a_later_version");
    StoreUserLevel(13);
    StartMain({"Twelve"});
    // 13 wraps to 1 among twelve lines, the same result as the default mode, and the unknown name
    // is logged once.
    EXPECT_EQ(CurrentPath(), "Levels/L01");
    EXPECT_EQ(log.Count(LogLevel::Error, "v099_from_a_later_version"), 1);
}

TEST_F(MainLoop, BlankLinesAndMissingTemplatesAreSkipped) {
    WriteManualLevel("A");
    WriteManualLevel("B");
    WriteTable("T", "A\n\nMissing\nB\n");
    // Index 1 is the blank line and index 2 the missing level, so the search logs one error for
    // each and settles on index 3.
    StoreUserLevel(1);
    StartMain({"T"});
    EXPECT_EQ(CurrentPath(), "Levels/B");
    EXPECT_EQ(log.Count(LogLevel::Error, "Path: Levels/ が存在しません"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Path: Levels/Missing が存在しません"), 1);
    EXPECT_EQ(Main::user->level, 3);
    EXPECT_EQ(started.back().index, 3);

    // The skip is not saved by itself; finishing the level saves the index after it.
    std::optional<UserData> onDisk;
    // The stored index is still the 1 written before the start, while the one in memory is already
    // 3. Leaving the game now would repeat the search from 1.
    Zenlo::HybridCasual::LocalSaveDataUtility::TryLoad(UserData::FileName, FLING_SAVE_KEY, onDisk);
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->level, 1);
    CompleteAndAdvance();
    EXPECT_EQ(SavedUser().level, 4);
    // The newline after B does not add a fifth line, so 4 wraps to 0.
    EXPECT_EQ(CurrentPath(), "Levels/A") << "index 4 of 4 lines wraps to the first";
}

TEST_F(MainLoop, ATableWithoutLoadableLevelsStopsTheLoop) {
    WriteTable("T", "Missing1\nMissing2");
    StartMain({"T"});
    EXPECT_EQ(CurrentLevel(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "the game loop stops"), 1);
    // Ten more frames show that the loop has really ended and does not try the table again each
    // frame.
    Frames(10);
    EXPECT_EQ(log.Count(LogLevel::Error, "the game loop stops"), 1);
    EXPECT_TRUE(started.empty());
}

TEST_F(MainLoop, MissingTableFallsBackToTheFirstConfiguredOne) {
    WriteManualLevel("A");
    WriteTable("T", "A");
    StoreDrawnGroups("Gone", "v036_default_off");
    StartMain({"T"});
    // The drawn name is kept even though no such table exists; only the levels come from the
    // configured table.
    EXPECT_EQ(main->levelTableName, "Gone");
    EXPECT_EQ(CurrentPath(), "Levels/A");
}

TEST_F(MainLoop, MissingTemplatesAreReportedAtStartInsideTheEditorOnly) {
    WriteManualLevel("A");
    WriteTable("T", "A\nGone");
    StartMain({"T"});
    EXPECT_EQ(log.Count(LogLevel::Error, "存在しないレベルがあります"), 0);
    Log::SetEditor(true);
    StartMain({"T"});
    // The report counts lines from 1, so the entry at index 1 is listed as 2.
    EXPECT_EQ(log.Count(LogLevel::Error, "存在しないレベルがあります\n2 Levels/Gone\n"), 1);
}

TEST_F(MainLoop, OutcomesDecideWhatIsSaved) {
    WriteManualLevel("A");
    WriteManualLevel("B");
    WriteTable("T", "A\nB");
    StartMain({"T"});
    Level* a = CurrentLevel();

    // Death: saved unchanged, the same level again.
    a->IncrementKillCount();
    a->Death();
    ASSERT_TRUE(RunUntil([&] { return started.size() == 2; }));
    EXPECT_EQ(ended.back().outcome, LevelOutcome::Failed);
    EXPECT_EQ(ended.back().kills, 1);
    EXPECT_EQ(CurrentPath(), "Levels/A");
    EXPECT_NE(CurrentLevel(), a);
    EXPECT_EQ(SavedUser().killCount, 1);
    EXPECT_EQ(SavedUser().level, 0);

    // Retry: no outcome, nothing saved.
    CurrentLevel()->IncrementKillCount();
    CurrentLevel()->SetRetry();
    ASSERT_TRUE(RunUntil([&] { return started.size() == 3; }));
    EXPECT_EQ(ended.back().outcome, LevelOutcome::Ended);
    EXPECT_EQ(SavedUser().killCount, 1);
    // The second kill stays in memory although the retry did not save it. The completion below
    // then stores both, which is why the saved count goes from 1 straight to 2.
    EXPECT_EQ(Main::user->killCount, 2);

    // Completed and Dead in one frame: completed.
    CurrentLevel()->Complete();
    CurrentLevel()->Death();
    ASSERT_TRUE(RunUntil([&] { return started.size() == 4; }));
    EXPECT_EQ(ended.back().outcome, LevelOutcome::Completed);
    EXPECT_EQ(CurrentPath(), "Levels/B");
    EXPECT_EQ(SavedUser().level, 1);
    EXPECT_EQ(SavedUser().killCount, 2);
}

TEST_F(MainLoop, CompletionPresentationWaitsInScaledTime) {
    WriteManualLevel("A", 0.3f);
    WriteTable("T", "A");
    StartMain({"T"});
    // The delay belongs to the level, and loading the level hands it to Main.
    EXPECT_FLOAT_EQ(Main::levelCompleteDelayTime, 0.3f);
    main->LevelComplete();
    Frame();  // the level routine sees the flag
    Frame();  // and finishes: the presentation starts
    // 0.2 s, then the clip, then 0.3 + 0.5 s: 1 s of scaled time, 2 s of real time at half speed.
    Time::SetTimeScale(0.5f);
    // The time scale changes only after the two frames above, and the clock used here ignores it,
    // so the difference covers the presentation alone.
    const double start = Time::UnscaledSinceStart();
    ASSERT_TRUE(RunUntil([&] { return !ended.empty(); }));
    EXPECT_NEAR(Time::UnscaledSinceStart() - start, 2.0, 0.05);
    EXPECT_EQ(ended.back().outcome, LevelOutcome::Completed);
}

namespace {
/// Stays open for three frames, then closes with `choice` equipped.
class ScriptedHandWindow : public SelectHandWindow {
public:
    std::string choice;
    bool inputWasDisabled = false;
    // Input is sampled after three frames and before the hand changes, while the window still
    // counts as open. It goes through Main's input, so the test has to provide an InputManager.
    Routine Open() override {
        for (int i = 0; i < 3; ++i) co_yield NextFrame{};
        inputWasDisabled = !Main::instance->input->inputEnabled;
        Main::user->handName = choice;
    }
};
}  // namespace

TEST_F(MainLoop, ChoosingAnotherHandReloadsTheLevelWithoutOutcome) {
    WriteManualLevel("A");
    WriteManualLevel("B");
    WriteTable("T", "A\nB");
    ScriptedHandWindow* window = nullptr;
    UiButton* button = nullptr;
    StartMain({"T"}, [&](Main& m) {
        Node* ui = m.node()->Find("MainUi");
        button = world->CreateNode("SelectHandButton", ui)->AddComponent<UiButton>();
        window = world->CreateNode("SelectHandWindow", ui)->AddComponent<ScriptedHandWindow>();
        m.selectHandButton = button;
        m.selectHandWindow = window;
        m.input = world->CreateNode("Input", m.node())->AddComponent<InputManager>();
    });
    // Taken after the start, so it is the hand the game really equipped and choosing it again is
    // no change.
    const std::string equipped = Main::user->handName;

    // The same hand again: the level goes on.
    window->choice = equipped;
    Level* level = CurrentLevel();
    // The click flag is held for exactly one frame, as a real click would be; left set, it could
    // open the window again. The five frames that follow outlast the three for which the window
    // stays open.
    button->justClicked = true;
    Frame();
    button->justClicked = false;
    Frames(5);
    EXPECT_EQ(CurrentLevel(), level);
    EXPECT_TRUE(window->inputWasDisabled);
    EXPECT_TRUE(main->input->inputEnabled);
    EXPECT_TRUE(ended.empty());

    // Another hand: the same level is loaded again, nothing saved.
    window->choice = "HandOct";
    button->justClicked = true;
    Frame();
    button->justClicked = false;
    ASSERT_TRUE(RunUntil([&] { return started.size() == 2; }));
    EXPECT_EQ(ended.back().outcome, LevelOutcome::HandChanged);
    EXPECT_EQ(CurrentPath(), "Levels/A");
    EXPECT_NE(CurrentLevel(), level);
    EXPECT_EQ(Main::user->handName, "HandOct");
    EXPECT_NE(SavedUser().handName, "HandOct") << "a hand change is saved by the hand window, not the loop";
}

TEST_F(MainLoop, ALevelAlreadyInTheSceneIsPlayedOnce) {
    WriteManualLevel("A");
    WriteManualLevel("Authoring");
    WriteTable("T", "A");
    // The level becomes a child of Main before the loop looks for one, so it is used in place of
    // the first table entry.
    StartMain({"T"}, [&](Main& m) { Instantiate(*world, "Levels/Authoring", m.node()); });
    EXPECT_EQ(log.Count(LogLevel::Warning, "Mainの子に置いてあるレベルを使います。"), 1);
    ASSERT_NE(CurrentLevel(), nullptr);
    EXPECT_EQ(CurrentLevel()->node()->Name(), "Authoring");
    // Init adds a rule to a level that has none, so a second rule here would mean that the level
    // was initialised twice.
    EXPECT_EQ(CurrentLevel()->node()->GetComponents<CompleteRule>().size(), 1u) << "initialised once";

    CompleteAndAdvance();
    // The placed level is used up after one play. The loop then goes to the table, and the warning
    // is not repeated.
    EXPECT_EQ(CurrentPath(), "Levels/A");
    EXPECT_EQ(log.Count(LogLevel::Warning, "Mainの子に置いてあるレベルを使います。"), 1);
}

TEST_F(MainLoop, DebugLevelButtonsMoveTheSavedIndex) {
    WriteManualLevel("A");
    WriteManualLevel("B");
    WriteTable("T", "A\nMissing\nB");
    StoreUserLevel(2);
    StartMain({"T"});
    main->systemService->OnPrevLevelButton();
    // From index 2 the previous button passes 1, which names no level, and saves 0 at once, before
    // the level has ended. It also ends the current level as failed, which makes the loop load the
    // new index.
    EXPECT_EQ(SavedUser().level, 0) << "the hole at index 1 is passed over";
    ASSERT_TRUE(RunUntil([&] { return started.size() == 2; }));
    EXPECT_EQ(ended.back().outcome, LevelOutcome::Failed);
    EXPECT_EQ(CurrentPath(), "Levels/A");
    main->systemService->OnNextLevelButton();
    // The next button adds just one and saves 1, although that line names no level; passing over
    // it is left to the loop.
    EXPECT_EQ(SavedUser().level, 1);
}

TEST_F(MainLoop, DebrisOfALevelIsClearedBeforeTheNextOne) {
    WriteManualLevel("A");
    WriteManualLevel("B");
    WriteTable("T", "A\nB");
    StartMain({"T"});
    Node* prop = world->CreateNode("Prop", CurrentLevel()->node());
    prop->AddComponent<MeshFilter>()->primitive = PrimitiveType::Box;
    prop->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>("Wood"));
    ASSERT_GT(Fracture::Shatter(*prop), 0);
    // Fragments must exist before the level ends, or the zero at the end would prove nothing.
    ASSERT_GT(Fracture::ActiveFragmentCount(*world), 0);
    CompleteAndAdvance();
    EXPECT_EQ(CurrentPath(), "Levels/B");
    EXPECT_EQ(Fracture::ActiveFragmentCount(*world), 0);
}
