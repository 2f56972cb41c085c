/*
 * Checks resource lookup and caching against real files written below root_/assets. An asset is
 * named by a path without extension plus a C++ type: TextAsset maps to .txt and Template to .json,
 * so one path can exist for one type and not for another. Results are judged by pointer identity,
 * by the cached count and by the messages gathered in errors_. The later tests cover search order
 * over several roots, release of assets that nothing holds, and refusal of paths that would leave
 * the asset root.
 */
#include "test_support.h"

namespace {
using ResourcesTest = CoreDataTest;

TEST_F(ResourcesTest, LoadsByPathAndCachesByTypeAndPath) {
    WriteAsset("LevelTables/Main.txt", "Level01\nLevel02\n");
    WriteAsset("Prefabs/Crate.json", R"({"name": "Crate"})");
    auto table = Resources::Load<TextAsset>("LevelTables/Main");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->text, "Level01\nLevel02\n");
    EXPECT_EQ(table->Path(), "LevelTables/Main");
    // An equal pointer shows the second load came from the cache, and the count of 1 that no
    // second entry was made.
    EXPECT_EQ(Resources::Load<TextAsset>("LevelTables/Main"), table);
    EXPECT_EQ(Resources::CachedCount(), 1u);

    EXPECT_NE(Resources::Load<Template>("Prefabs/Crate"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("Prefabs/Crate"), nullptr);  // no ".txt" of that name
    EXPECT_EQ(Resources::Load<TextAsset>("LevelTables/None"), nullptr);
    // Only the table and the crate are counted, because the two failed lookups leave no entry
    // behind.
    EXPECT_EQ(Resources::CachedCount(), 2u);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(ResourcesTest, ExistsAndFileFor) {
    WriteAsset("Hands/HandPunch.json", "{}");
    EXPECT_TRUE(Resources::Exists<Template>("Hands/HandPunch"));
    EXPECT_FALSE(Resources::Exists<TextAsset>("Hands/HandPunch"));
    EXPECT_FALSE(Resources::Exists<Template>("Hands/HandKick"));
    EXPECT_EQ(Resources::FileFor<Template>("Hands/HandPunch"),
              (root_ / "assets/Hands/HandPunch.json").string());
    EXPECT_EQ(Resources::FileFor<Template>("Hands/HandKick"), "");
    EXPECT_EQ(Resources::CachedCount(), 0u);  // neither loads anything
}

TEST_F(ResourcesTest, ExtraRootsAreSearchedAfterTheRootUntilTheRootIsSetAgain) {
    WriteAsset("Levels/Shipped.json", R"({"name": "FromRoot"})");
    WriteAsset("extra/Levels/Shipped.json", R"({"name": "FromExtra"})");
    WriteAsset("extra/Levels/TestOnly.json", "{}");
    const std::string root = (root_ / "assets").string();
    // The added root ends in a slash, yet the expected file below has a single slash at the join.
    Resources::AddRoot(root + "/extra/");
    EXPECT_EQ(Resources::FileFor<Template>("Levels/Shipped"), root + "/Levels/Shipped.json");
    EXPECT_EQ(Resources::FileFor<Template>("Levels/TestOnly"), root + "/extra/Levels/TestOnly.json");
    // Setting the same root again is enough to drop the added one, so TestOnly can no longer be
    // found.
    Resources::SetRoot(root);
    EXPECT_FALSE(Resources::Exists<Template>("Levels/TestOnly"));
}

TEST_F(ResourcesTest, PathsInListsOneFolderOfOneTypeOverEveryRoot) {
    WriteAsset("Texts/B.txt", "b");
    WriteAsset("Texts/A.txt", "a");
    WriteAsset("Texts/Prefab.json", "{}");
    WriteAsset("Texts/Deeper/C.txt", "c");
    WriteAsset("extra/Texts/A.txt", "shadowed");
    WriteAsset("extra/Texts/D.txt", "d");
    Resources::AddRoot((root_ / "assets/extra").string());
    // The result is sorted and without extensions. A is listed once although both roots have it,
    // Prefab is left out as a .json file, and Deeper/C is left out because subfolders are not
    // entered.
    EXPECT_EQ(Resources::PathsIn<TextAsset>("Texts"),
              (std::vector<std::string>{"Texts/A", "Texts/B", "Texts/D"}));
    EXPECT_TRUE(Resources::PathsIn<TextAsset>("Nowhere").empty());
    EXPECT_TRUE(errors_.empty());
    EXPECT_TRUE(Resources::PathsIn<TextAsset>("../Texts").empty());
    EXPECT_FALSE(errors_.empty()) << "an unsafe folder is reported";
}

TEST_F(ResourcesTest, UnloadUnusedAssetsReleasesWhatNothingHolds) {
    WriteAsset("Texts/A.txt", "a");
    WriteAsset("Texts/B.txt", "b");
    WriteAsset("Texts/Note.txt", "note");
    // Loading this template loads the text its note field names, so the count below is four: A, B,
    // WithNote and Note.
    WriteAsset("Prefabs/WithNote.json", R"({"components": [{"type": "Mover", "note": "Texts/Note"}]})");
    auto a = Resources::Load<TextAsset>("Texts/A");
    // The returned pointer is dropped at once, which leaves B held by nothing but the cache.
    Resources::Load<TextAsset>("Texts/B");
    auto withNote = Resources::Load<Template>("Prefabs/WithNote");
    ASSERT_NE(withNote, nullptr);
    EXPECT_EQ(Resources::CachedCount(), 4u);

    EXPECT_EQ(Resources::UnloadUnusedAssets(), 1);  // B; the note is held by the template
    EXPECT_EQ(Resources::CachedCount(), 3u);
    EXPECT_EQ(Resources::Load<TextAsset>("Texts/A"), a);

    // Note becomes free only once the template holding it is gone, so a single call has to carry
    // on after the first releases to reach three.
    withNote.reset();
    a.reset();
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 3);  // the template, then the note it held, and A
    EXPECT_EQ(Resources::CachedCount(), 0u);
}

TEST_F(ResourcesTest, PathsCannotLeaveTheAssetRoot) {
    // This file does exist, one level above the assets folder, so a null result means the path was
    // refused and not merely that nothing was found.
    std::ofstream(root_ / "secret.txt") << "secret";
    WriteAsset("Texts/Ok.txt", "ok");
    const char* paths[] = {"../secret", "Texts/../../secret", "..", "/etc/passwd", "Texts\\Ok", ""};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        // Clearing per path makes front() below the message for this path and not one left by an
        // earlier path.
        errors_.clear();
        EXPECT_EQ(Resources::Load<TextAsset>(path), nullptr);
        EXPECT_FALSE(Resources::Exists<TextAsset>(path));
        EXPECT_EQ(Resources::FileFor<TextAsset>(path), "");
        ASSERT_FALSE(errors_.empty());
        EXPECT_NE(errors_.front().find("is not a resource path"), std::string::npos) << errors_.front();
    }
    // Names that merely contain dots are fine.
    WriteAsset("Texts/..Dots.txt", "dots");
    // Only a whole ".." segment climbs a folder; this name just begins with two dots.
    EXPECT_NE(Resources::Load<TextAsset>("Texts/..Dots"), nullptr);
    EXPECT_NE(Resources::Load<TextAsset>("Texts/Ok"), nullptr);
}

TEST_F(ResourcesTest, TemplatePathsAreCheckedToo) {
    std::ofstream(root_ / "Outside.json") << "{}";
    std::string error;
    // A nested template path goes through the same check while parsing, so the parse fails
    // although Outside.json exists above the assets folder.
    EXPECT_EQ(Template::Parse(R"({"children": [{"template": "../Outside"}]})", "Levels/X.json", &error),
              nullptr);
    EXPECT_NE(error.find("Levels/X.json: $.children[0].template"), std::string::npos) << error;
    World world;
    EXPECT_EQ(Instantiate(world, "../Outside"), nullptr);
}
}  // namespace
