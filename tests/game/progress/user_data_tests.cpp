#include <gtest/gtest.h>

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
#include "tests/services/core/log_capture.h"
#include "tests/services/core/temp_data_dir.h"

using Zenlo::HybridCasual::LocalSaveDataUtility;

namespace {
std::vector<uint8_t> FileBytes() {
    std::ifstream in(LocalSaveDataUtility::FilePath(UserData::FileName), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
std::string FileJson() {
    return *LocalSaveDataUtility::Unwrap(FileBytes(), FLING_SAVE_KEY, "test");
}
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
    data.RestartPrefs();
    EXPECT_FALSE(Prefs::HasKey("levelIndex")) << "deleted and flushed";
    EXPECT_FALSE(Prefs::HasKey("killCount"));

    // Once the record exists, keys written later by anything else are left alone.
    Prefs::SetInt("levelIndex", 99);
    EXPECT_EQ(UserData::Load().level, 12);
    EXPECT_TRUE(Prefs::HasKey("levelIndex"));
}

TEST(UserData, UnusableFilesGiveANewRecordWithMigration) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int expectedExceptions;
    };
    const Case cases[] = {
        {"3 bytes", {1, 2, 3}, 1},
        {"another key", LocalSaveDataUtility::Wrap(R"({"level": 40})", "OtherKey", 99), 1},
        {"version 0", LocalSaveDataUtility::Wrap(R"({"level": 40, "version": 0})", FLING_SAVE_KEY, 5), 0},
    };
    for (const Case& c : cases) {
        TempDataDir data;
        LogCapture log;
        WriteFile(c.bytes);
        Prefs::SetInt("levelIndex", 7);
        UserData user = UserData::Load();
        EXPECT_EQ(user.level, 7) << c.what;
        EXPECT_EQ(user.version, 1) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Exception, UserData::FileName), c.expectedExceptions) << c.what;
        std::optional<UserData> reread;
        EXPECT_TRUE(LocalSaveDataUtility::TryLoad(UserData::FileName, FLING_SAVE_KEY, reread)) << c.what;
    }
}

TEST(UserData, NegativeLevelLoadsAndSavesAsZero) {
    TempDataDir data;
    WriteFile(LocalSaveDataUtility::Wrap(R"({"level": -4, "killCount": 3})", FLING_SAVE_KEY, 1));
    EXPECT_EQ(UserData::Load().level, 0);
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
    EXPECT_NE(FileBytes(), before) << "written again, with a fresh salt";
    EXPECT_EQ(UserData::Load().level, 5);
    user.ClearLevel();
    EXPECT_EQ(user.level, 6);
    EXPECT_EQ(UserData::Load().level, 6);
    user.Delete();
    EXPECT_FALSE(LocalSaveDataUtility::Exists(UserData::FileName));
}

TEST(UserData, ValidateKeepsHandsToTheTable) {
    struct Case {
        const char* skin;
        std::vector<std::string> handNames;
        std::string handName;
        std::vector<std::string> expectedNames;
        std::string expectedHand;
    };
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
        const int first = s == "v030_On_Lv80Later" ? 80 : 30;
        ASSERT_EQ(master.hands.size(), off ? 1u : 12u) << skin;
        for (size_t i = 0; i < master.hands.size(); ++i) {
            EXPECT_EQ(master.hands[i].name, names[i]) << skin;
            EXPECT_EQ(master.hands[i].adLevel, i == 0 ? -1 : first + 30 * static_cast<int>(i - 1)) << skin;
        }
    }
    EXPECT_EQ(MasterData("v031_unknown").hands.size(), 1u);
    AbTests::Skin = "v028_On_Popup";
    EXPECT_EQ(MasterData().hands.back().adLevel, 330);
    AbTests::Skin = "v022_Off";
}
