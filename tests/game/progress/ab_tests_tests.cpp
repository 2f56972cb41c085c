/*
 * Checks how the A/B test declarations turn stored text into the static settings of AbTests. A
 * test gives the object its level table names, has it create its entries, then passes a list of
 * stored strings in which position decides the test: 0 level table, 1 colour, 2 normal enemy
 * interaction, 3 level loop. The results are static, so they outlive the object that fetched them
 * and carry over from one fetch, and one test, to the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/progress/ab_tests.h"
#include "services/hypercasual/ab_test_value_list.h"
#include "tests/services/log_capture.h"

using Zenlo::HyperCasual::AbTestValueList;

namespace {
// The index in the given vector is the slot, so an empty string is needed to leave an earlier slot
// unset while filling a later one.
AbTestValueList Stored(std::vector<std::string> values) {
    return AbTestValueList(std::make_shared<const std::vector<std::string>>(std::move(values)));
}
}  // namespace

TEST(AbTests, DeclaresTheFourDrawnTestsBySlot) {
    LogCapture log;
    AbTests tests;
    // Set before CreateEntries, because slot 0 takes its permitted values from this list.
    tests.levelTableNames = {"Default", "Hard"};
    auto slots = tests.CreateEntries();
    // An assertion rather than an expectation, since the lines below index up to slot 3.
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_EQ(slots[0]->prefix, "LevelTable");
    EXPECT_EQ(slots[0]->values, (std::vector<std::string>{"Default", "Hard"}));
    EXPECT_EQ(slots[1]->values, (std::vector<std::string>{"Original", "LotsOfColors"}));
    EXPECT_EQ(slots[2]->values, (std::vector<std::string>{"v036_default_off", "v036_update_type1"}));
    EXPECT_EQ(slots[3]->values,
              (std::vector<std::string>{"v036_default_off", "v036_update_random", "v036_update_skip5Loop"}));
}

TEST(AbTests, FetchAssignedReadsTheStoredValuesWithDefaults) {
    LogCapture log;
    AbTests tests;
    tests.levelTableNames = {"Default", "Hard"};
    tests.CreateEntries();

    // Each string is the test's prefix, an underscore and the value. The values contain
    // underscores themselves, so "NormalReact_v036_update_type1" has to yield "v036_update_type1",
    // not just its last part.
    tests.FetchAssigned(Stored({"LevelTable_Hard", "ColorVariation_LotsOfColors",
                                "NormalReact_v036_update_type1", "LevelLoop_v036_update_random"}));
    EXPECT_EQ(AbTests::LevelTableName, "Hard");
    EXPECT_EQ(AbTests::Color, ColorTest::LotsOfColors);
    EXPECT_EQ(AbTests::NormalEnemyInteraction, "v036_update_type1");
    EXPECT_EQ(AbTests::LevelLoop, "v036_update_random");
    EXPECT_EQ(log.Count(LogLevel::Info,
                        "[ABTests]\nLevelTableName: Hard\nLevelCompleteVersion :3\nColor :LotsOfColors\n"
                        "NormalEnemyInteraction :v036_update_type1\nLevelLoop :v036_update_random\n"),
              1);

    // Nothing stored, or another test's text in a slot: the defaults.
    tests.FetchAssigned(Stored({"", "LevelLoop_v036_update_random"}));
    // Slot 0 is empty, slot 1 carries the prefix of slot 3, and slots 2 and 3 lie beyond the end
    // of the list. Each falls back to its first declared value, replacing what the fetch above had
    // set.
    EXPECT_EQ(AbTests::LevelTableName, "Default");
    EXPECT_EQ(AbTests::Color, ColorTest::Original);
    EXPECT_EQ(AbTests::NormalEnemyInteraction, "v036_default_off");
    EXPECT_EQ(AbTests::LevelLoop, "v036_default_off");
}

TEST(AbTests, ColorVariationOfAnotherVersion) {
    LogCapture log;
    AbTests tests;
    tests.levelTableNames = {"Default"};
    tests.CreateEntries();
    // The prefix is right, but Purple is not a member of the enum, so the colour falls back too.
    tests.FetchAssigned(Stored({"", "ColorVariation_Purple"}));
    EXPECT_EQ(AbTests::Color, ColorTest::Original);
    // The gradual variants are spelt with a full-width low line.
    tests.FetchAssigned(Stored({"", "ColorVariation_Gradually\uFF3FLOC"}));
    EXPECT_EQ(AbTests::Color, ColorTest::Gradually_LOC);
    tests.FetchAssigned(Stored({"", "ColorVariation_Gradually_LOC"}));
    EXPECT_EQ(AbTests::Color, ColorTest::Original) << "an ASCII underscore names no member";
}

// These are statics shared by the whole process. A test that changes one has to put it back, as
// the hand window fixture does for Skin and WithoutAdSkin, or this test would depend on the order
// of the run.
TEST(AbTests, FixedSwitchesKeepTheirInitialValues) {
    EXPECT_EQ(AbTests::UI_KillCount, UI_KillCountType::None);
    EXPECT_FLOAT_EQ(AbTests::ShakePower, 0.75f);
    EXPECT_FLOAT_EQ(AbTests::PullbackSpeed, 0.2f);
    EXPECT_TRUE(AbTests::CrosshairEnabled);
    EXPECT_EQ(AbTests::DeadPower, 13);
    EXPECT_TRUE(AbTests::AccuracyUp);
    EXPECT_EQ(AbTests::HitReaction, HitReactionTest::HitReaction);
    EXPECT_EQ(AbTests::Background, BackgroundTest::Original);
    EXPECT_EQ(AbTests::Skin, "v022_Off");
    EXPECT_EQ(AbTests::WithoutAdSkin, "v027_default_AdOn");
    EXPECT_EQ(AbTests::ColorEffectUpdate, "v028_update_new2");
}
