/*
 * Checks that a level select table loads as a list of level templates, and that a bad entry makes
 * the whole load fail. The first test compares the shipped table with the lines of the Standard
 * level table, using the real assets. The second writes its own small table into the fixture's
 * asset folder and reads the error from the captured log.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/flow/level_select_parameter_table.h"
#include "game/register_game_components.h"
#include "tests/game/flow/game_test_world.h"

TEST(LevelSelectParameterTable, TheShippedOneListsTheDefaultTableInOrder) {
    // The asset root and cache are shared by the whole process, so the old root is kept and put
    // back at the end.
    const std::string previousRoot = Resources::Root();
    Resources::SetRoot(FLING_ASSET_DIR);
    Resources::Clear();
    RegisterAllAssetLoaders();
    RegisterAllComponents(ComponentRegistry::Get());
    auto table = Resources::Load<LevelSelectParameterTable>("LevelSelect/LevelSelectParameterTable");
    ASSERT_NE(table, nullptr);
    std::ifstream in(std::string(FLING_ASSET_DIR) + "/LevelTables/Standard.txt");
    std::vector<std::string> expected;
    // Blank lines are left out here, so the two lists can only match if the select table has no
    // entry for them.
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) expected.push_back("Levels/" + line);
    std::vector<std::string> listed;
    for (const AssetRef<Template>& level : table->levels) {
        EXPECT_TRUE(level) << level.Path();
        listed.push_back(level.Path());
    }
    EXPECT_EQ(listed, expected);
    Resources::Clear();
    Resources::SetRoot(previousRoot);
}

class LevelSelectTableFile : public GameTestWorld {};

TEST_F(LevelSelectTableFile, ALevelSelectTableNamingAMissingLevelIsReportedWithItsPath) {
    RegisterAllAssetLoaders();
    WriteManualLevel("A");
    WriteAsset("LevelSelect/Broken.levelselect.json", R"({"levels": ["Levels/A", "Levels/Gone"]})");
    // Entry 0 exists and entry 1 does not: one bad path gives null, not a shortened table.
    EXPECT_EQ(Resources::Load<LevelSelectParameterTable>("LevelSelect/Broken"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "$.levels[1]: expected the resource path of an existing asset"), 1);
}
