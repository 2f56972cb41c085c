/*
 * Checks how the user record is loaded, migrated, repaired, saved and limited, and how the hands
 * table follows the skin variant. Tests that touch the disk first create a TempDataDir, then place
 * a file or old preference keys, call UserData::Load and compare the result with what is now on
 * disk. Load does more than read: it also moves old keys into a new record, sets damaged files
 * aside and removes leftovers. AbTests::Skin is shared static state, so the test that changes it
 * sets it again at its end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/prefs.h"
#include "game/progress/ab_tests.h"
#include "game/progress/master_data.h"
#include "game/progress/user_data.h"
#include "services/hybridcasual/local_save_data_utility.h"
#include "tests/services/log_capture.h"
#include "tests/services/temp_data_dir.h"

using Zenlo::HybridCasual::LocalSaveDataUtility;

namespace {
// Returns the stored bytes with the salt still in front, so two saves of equal content can differ
// here.
std::vector<uint8_t> FileBytes() {
    std::ifstream in(LocalSaveDataUtility::FilePath(UserData::FileName), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Dereferences the result of Unwrap unchecked, so call it only when the file is known to decode.
std::string FileJson() {
    return *LocalSaveDataUtility::Unwrap(FileBytes(), FLING_SAVE_KEY, "test");
}
// Bypasses UserData so that damaged content can be placed. The temporary stream closes at the end
// of the statement, so the bytes are on disk before the next Load.
void WriteFile(const std::vector<uint8_t>& bytes) {
    std::ofstream(LocalSaveDataUtility::FilePath(UserData::FileName), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
}  // namespace

TEST(UserData, FirstStartMigratesTheOldKeys) {
    TempDataDir data;
    Prefs::SetInt("levelIndex", 12);
    Prefs::SetInt("killCount", 340);
    Prefs::Save();
    UserData user = UserData::Load();
    EXPECT_EQ(user.level, 12);
    EXPECT_EQ(user.killCount, 340);
    EXPECT_TRUE(LocalSaveDataUtility::Exists(UserData::FileName));
    // Without the restart, a deletion made only in memory would also pass the checks below.
    data.RestartPrefs();
    EXPECT_FALSE(Prefs::HasKey("levelIndex")) << "deleted and flushed";
    EXPECT_FALSE(Prefs::HasKey("killCount"));

    // Once the record exists, keys written later by anything else are left alone.
    Prefs::SetInt("levelIndex", 99);
    EXPECT_EQ(UserData::Load().level, 12);
    EXPECT_TRUE(Prefs::HasKey("levelIndex"));
}

// The stored level is 40 in most cases and the old key says 7, so reading 7 proves that the file
// was rejected and the migration ran.
TEST(UserData, UnusableFilesGiveANewRecordWithMigration) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        // Zero for the version 0 case: its content decodes without error and is refused
        // afterwards, so no exception is logged.
        int expectedExceptions;
    };
    const std::vector<uint8_t> good = LocalSaveDataUtility::Wrap(
        R"({"handName":"HandPunch","level":40,"killCount":12})", FLING_SAVE_KEY, 3);
    std::vector<uint8_t> flipped = good;
    // Bytes 0 to 3 are the salt, so index 4 holds the first JSON character. XOR carries a flipped
    // bit straight through: '{' is 0x7B, and 0x7B ^ 0x20 = 0x5B, which is '['.
    flipped[4] ^= 0x20;  // the opening brace becomes a bracket
    // The truncated case keeps the 4 salt bytes and 16 bytes of JSON, which end inside a string.
    // 2147483648 is one more than a 32-bit signed level can hold.
    const Case cases[] = {
        {"3 bytes", {1, 2, 3}, 1},
        {"zero length", {}, 1},
        {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + 20), 1},
        {"a flipped bit", flipped, 1},
        {"another key", LocalSaveDataUtility::Wrap(R"({"level": 40})", "OtherKey", 99), 1},
        {"not UTF-8",
         LocalSaveDataUtility::Wrap("{\"handName\": \"\xff\xfe\", \"level\": 40}", FLING_SAVE_KEY, 1), 1},
        {"level past 32 bits", LocalSaveDataUtility::Wrap(R"({"level": 2147483648})", FLING_SAVE_KEY, 1), 1},
        {"version 0", LocalSaveDataUtility::Wrap(R"({"level": 40, "version": 0})", FLING_SAVE_KEY, 5), 0},
    };
    for (const Case& c : cases) {
        // A new directory and log for each case; otherwise the record written by the previous case
        // would be loaded and the log counts would add up.
        TempDataDir data;
        LogCapture log;
        WriteFile(c.bytes);
        Prefs::SetInt("levelIndex", 7);
        UserData user = UserData::Load();
        EXPECT_EQ(user.level, 7) << c.what;
        EXPECT_EQ(user.version, 1) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Exception, UserData::FileName), c.expectedExceptions) << c.what;
        // Nothing here calls Save, so a readable file at this point was written by Load itself.
        std::optional<UserData> reread;
        EXPECT_TRUE(LocalSaveDataUtility::TryLoad(UserData::FileName, FLING_SAVE_KEY, reread)) << c.what;
        // The unreadable file survives beside the new one, byte for byte.
        std::ifstream kept(LocalSaveDataUtility::FilePath(UserData::FileName) + ".corrupt", std::ios::binary);
        EXPECT_EQ(
            std::vector<uint8_t>(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()),
            c.bytes)
            << c.what;
        EXPECT_EQ(log.Count(LogLevel::Error, ".corrupt"), 1) << c.what;
    }
}

TEST(UserData, AFileThatCannotBeReadIsLeftAloneAndNotOverwritten) {
    TempDataDir data;
    LogCapture log;
    // A directory in the file's place fails the read itself (permissions do not stop root).
    const std::string path = LocalSaveDataUtility::FilePath(UserData::FileName);
    std::filesystem::create_directory(path);
    Prefs::SetInt("levelIndex", 7);
    UserData user = UserData::Load();
    EXPECT_EQ(user.level, 0) << "nothing migrated into a record that cannot be saved";
    EXPECT_TRUE(Prefs::HasKey("levelIndex"));
    // ClearLevel takes the level from 0 to 1 and FailLevel leaves it there. Both would normally
    // write, yet the log may hold just one "not saved" line for the whole run.
    user.ClearLevel();
    user.FailLevel();
    EXPECT_EQ(user.level, 1) << "the run plays on";
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt"));
    EXPECT_EQ(log.Count(LogLevel::Error, "not saved"), 1) << "said once";
}

// 2147483647 is the largest 32-bit signed value. One more step would overflow, and a level that
// wrapped to a negative number would load as 0 and lose all progress.
TEST(UserData, CountersStayAtTheirLargestValue) {
    TempDataDir data;
    WriteFile(LocalSaveDataUtility::Wrap(R"({"level": 2147483647, "killCount": 2147483647, "version": 1})",
                                         FLING_SAVE_KEY, 1));
    UserData user = UserData::Load();
    ASSERT_EQ(user.level, 2147483647);
    user.ClearLevel();
    user.AdvanceLevel();
    user.AddKill();
    EXPECT_EQ(user.level, 2147483647);
    EXPECT_EQ(user.killCount, 2147483647);
    EXPECT_EQ(UserData::Load().level, 2147483647) << "the next start keeps the progress";
}

TEST(UserData, AHalfWrittenSaveIsRemovedAtStart) {
    TempDataDir data;
    UserData first = UserData::Load();
    first.level = 4;
    first.Save();
    const std::string temp = LocalSaveDataUtility::FilePath(UserData::FileName) + ".tmp";
    // Imitates a save that was interrupted before the temporary file replaced the real one.
    std::ofstream(temp) << "half";
    EXPECT_EQ(UserData::Load().level, 4);
    EXPECT_FALSE(std::filesystem::exists(temp));
}

// Also shows that a record without a version is accepted as version 1, unlike an explicit 0:
// killCount 3 survives and no new record is made.
TEST(UserData, NegativeLevelLoadsAndSavesAsZero) {
    TempDataDir data;
    WriteFile(LocalSaveDataUtility::Wrap(R"({"level": -4, "killCount": 3})", FLING_SAVE_KEY, 1));
    EXPECT_EQ(UserData::Load().level, 0);
    // Load has already written the corrected record back. The full string also pins the field
    // names and their order.
    EXPECT_EQ(FileJson(),
              R"({"handName":"","level":0,"version":1,"killCount":3,"handNames":[],"skippedHandNames":[]})");
}

TEST(UserData, FailLevelWritesAndClearLevelAdvances) {
    TempDataDir data;
    UserData user = UserData::Load();
    user.level = 5;
    user.killCount = 9;
    user.Save();
    const std::vector<uint8_t> before = FileBytes();
    user.FailLevel();
    // FailLevel writes even though no field changed, so only the salt can make the bytes differ.
    EXPECT_NE(FileBytes(), before) << "written again, with a fresh salt";
    EXPECT_EQ(UserData::Load().level, 5);
    user.ClearLevel();
    EXPECT_EQ(user.level, 6);
    EXPECT_EQ(UserData::Load().level, 6);
    user.Delete();
    EXPECT_FALSE(LocalSaveDataUtility::Exists(UserData::FileName));
}

// Validate drops names missing from the table and repeated names, keeping the first of each in
// order. An empty result becomes the starting hand, and the equipped hand must be one of those
// left.
TEST(UserData, ValidateKeepsHandsToTheTable) {
    struct Case {
        const char* skin;
        std::vector<std::string> handNames;
        std::string handName;
        std::vector<std::string> expectedNames;
        std::string expectedHand;
    };
    // In the first case the table holds only HandPunch, so all three names go and HandPunch fills
    // the empty list. In the second HandCat is kept once, and the equipped HandNope is replaced by
    // it.
    const Case cases[] = {
        {"v022_Off", {"HandCat", "HandNope", "HandCat"}, "HandCat", {"HandPunch"}, "HandPunch"},
        {"v024_On_02_Oct", {"HandCat", "HandNope", "HandCat"}, "HandNope", {"HandCat"}, "HandCat"},
        {"v024_On_02_Oct",
         {"HandOct", "HandPunch", "HandOct"},
         "HandPunch",
         {"HandOct", "HandPunch"},
         "HandPunch"},
        {"v024_On_02_Oct", {}, "", {"HandPunch"}, "HandPunch"},
    };
    for (const Case& c : cases) {
        MasterData master(c.skin);
        UserData user;
        user.handNames = c.handNames;
        user.handName = c.handName;
        user.Validate(master);
        EXPECT_EQ(user.handNames, c.expectedNames) << c.skin;
        EXPECT_EQ(user.handName, c.expectedHand) << c.skin;
    }
}

TEST(MasterData, HandsTableForEverySkinValue) {
    const std::vector<std::string> names = {
        "HandPunch", "HandOct",   "HandMiton", "HandTongs", "HandRoboCrab",  "HandElephantNose",
        "HandCrab",  "HandRobot", "HandCat",   "HandShark", "HandMagicHand", "HandDentures"};
    for (const char* skin : EnumNames<SkinType>::names) {
        MasterData master(skin);
        const std::string s = skin;
        const bool off = s == "v022_Off";
        // The second hand opens at this level and each later one 30 levels further on: index 11
        // gives 30 + 30 * 10 = 330, or 380 when the start is 80. Index 0 has no advert level and
        // holds -1.
        const int first = s == "v030_On_Lv80Later" ? 80 : 30;
        ASSERT_EQ(master.hands.size(), off ? 1u : 12u) << skin;
        for (size_t i = 0; i < master.hands.size(); ++i) {
            EXPECT_EQ(master.hands[i].name, names[i]) << skin;
            EXPECT_EQ(master.hands[i].adLevel, i == 0 ? -1 : first + 30 * static_cast<int>(i - 1)) << skin;
        }
    }
    // An unknown variant falls back to the one-hand table, the same as the off value.
    EXPECT_EQ(MasterData("v031_unknown").hands.size(), 1u);
    AbTests::Skin = "v028_On_Popup";
    // Without an argument, MasterData takes the variant from AbTests::Skin.
    EXPECT_EQ(MasterData().hands.back().adLevel, 330);
    AbTests::Skin = "v022_Off";
}
