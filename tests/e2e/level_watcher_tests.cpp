// A watched level reloads in place when its file is saved; a broken save shows its error on
// screen and the game goes on until the file is fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_session.h"
#include "app/level_watcher.h"
#include "engine/platform/engine_state.h"
#include "engine/ui/text.h"
#include "game/flow/level.h"
#include "game/flow/main.h"
#include "tests/services/temp_data_dir.h"

namespace {
void CopyLevel(const std::string& shipped, const std::filesystem::path& to) {
    std::filesystem::create_directories(to.parent_path());
    // Later calls replace the same watched file, and without this option copy_file reports an
    // error when the target exists.
    std::filesystem::copy_file(std::filesystem::path(FLING_ASSET_DIR) / "Levels" / (shipped + ".json"), to,
                               std::filesystem::copy_options::overwrite_existing);
}

// Returns -1 when there is no level or no "Enemies" node, so a failed load is not mistaken for a
// level with zero enemies.
int EnemiesOf(World& world) {
    Level* level = world.FindObjectOfType<Level>();
    Node* enemies = level ? level->node()->Find("Enemies") : nullptr;
    return enemies ? static_cast<int>(enemies->Children().size()) : -1;
}

TEST(LevelWatcher, ASavedLevelReloadsInPlaceAndABrokenOneShowsItsError) {
    TempDataDir data;
    const std::filesystem::path extra = data.path / "extra";
    const std::filesystem::path file = extra / "Levels" / "Watched.json";
    CopyLevel("Level01", file);
    AppOptions o;
    o.assets = FLING_ASSET_DIR;
    o.extraAssets = {extra.string()};
    o.dataDir = (data.path / "data").string();
    // Resolved through the extra asset folder, where the test can rewrite the file without
    // touching the shipped levels.
    o.scene = "Levels/Watched";
    o.watch = true;
    GameSession session;
    ASSERT_TRUE(session.Configure(o));
    ASSERT_TRUE(session.Start(true));
    World& world = session.world();
    LevelWatcher watcher(world, session.main(), o.scene);
    for (int i = 0; i < 5; ++i) world.Frame(1.0 / 60);
    // The enemy count identifies the level: Level01 has 1, Level02 has 2 and Level03 has 3, so
    // each reload below must change the number.
    EXPECT_EQ(EnemiesOf(world), 1);

    CopyLevel("Level03", file);
    // Called directly, so the test does not depend on when a file change would be noticed.
    watcher.Reload();
    for (int i = 0; i < 5; ++i) world.Frame(1.0 / 60);
    // Exactly one level, as a reload that only added the new one would leave two.
    EXPECT_EQ(world.FindObjectsOfType<Level>().size(), 1u);
    EXPECT_EQ(EnemiesOf(world), 3) << "the saved level replaced the one playing";
    EXPECT_EQ(Main::instance->level.Get(), world.FindObjectOfType<Level>()) << "the game loop plays it";

    // The temporary stream closes at the end of this statement, so the whole text is in the file
    // before Reload reads it.
    std::ofstream(file)
        << R"({"template": "Prefabs/Stage", "components": [{"type": "Level", "levelCompleteDelayTime": "soon"}]})";
    watcher.Reload();
    world.Frame(1.0 / 60);
    EXPECT_NE(watcher.Error().find(
                  "Levels/Watched.json: $.components[0].levelCompleteDelayTime: expected a number"),
              std::string::npos)
        << watcher.Error();
    Node* view = world.FindRoot("WatchError");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Find("Message")->GetComponent<Text>()->text, watcher.Error());
    // Still Level03's count: the failed load must not have removed the old level first.
    EXPECT_EQ(EnemiesOf(world), 3) << "the level that was playing goes on";

    CopyLevel("Level02", file);
    watcher.Reload();
    for (int i = 0; i < 5; ++i) world.Frame(1.0 / 60);
    EXPECT_EQ(watcher.Error(), "");
    // A good reload has to clear both the stored error and its view.
    EXPECT_EQ(world.FindRoot("WatchError"), nullptr);
    EXPECT_EQ(EnemiesOf(world), 2);
    ResetEngineState();
}
}  // namespace
