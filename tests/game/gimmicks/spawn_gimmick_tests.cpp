// The spawners: when they spawn, where, and what they leave behind.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "game/gimmicks/forces/random_area_spawn_gimmick.h"
#include "game/gimmicks/forces/single_spawn_gimmick.h"
#include "game/register_game_components.h"
#include "tests/services/log_capture.h"

namespace {
// Drives the two spawner components frame by frame, 0.1 s at a time, and checks the children that
// appear under the spawner's node. Each test adds its spawner to a node of a new World; the
// templates, where there are any, come from Prefab. The random generator is seeded before each
// test, so a drawn position repeats from run to run.
constexpr double kFrame = 0.1;

// Pastes the name into the JSON unescaped, so it must hold no quotes or backslashes. A failed
// parse is reported but not fatal: the caller still gets the empty pointer.
std::shared_ptr<Template> Prefab(const std::string& name) {
    RegisterAllComponents(ComponentRegistry::Get());
    std::string error;
    auto prefab =
        Template::Parse(R"({"name": ")" + name + R"(", "position": [0, 0.5, 0]})", name + ".json", &error);
    EXPECT_TRUE(prefab) << error;
    return prefab;
}

class Spawners : public ::testing::Test {
protected:
    void SetUp() override { Random::InitState(3); }
    LogCapture log;
    World world;
};

TEST_F(Spawners, AreaSpawnerSpawnsAtOnceThenEveryIntervalInsideItsSphere) {
    Node* n = world.CreateNode("Spawner");
    n->SetPosition(Vec3(5, 0, 0));
    auto* spawner = n->AddComponent<RandomAreaSpawnGimmick>();
    spawner->spawnPrefabList.emplace_back(Prefab("First"));
    spawner->spawnPrefabList.emplace_back(Prefab("Last"));
    spawner->spawnRadius = 2;
    spawner->spawnRotation = Vec3(0, 90, 0);
    spawner->spawnInterval = 1;

    world.Frame(kFrame);
    EXPECT_EQ(n->ChildCount(), 1u) << "the first spawn comes on the first frame";
    for (int i = 0; i < 9; ++i) world.Frame(kFrame);
    EXPECT_EQ(n->ChildCount(), 1u);
    // Ten frames end 0.9 s after the first spawn, 25 more end at 3.4 s. The spawns due at 1, 2 and
    // 3 s make four, and no spawn is due close to either check.
    for (int i = 0; i < 25; ++i) world.Frame(kFrame);
    EXPECT_EQ(n->ChildCount(), 4u) << "three seconds later, three more";

    for (const auto& child : n->Children()) {
        // The sphere must follow the node at x = 5: points around the world's origin would be at
        // least 3 away.
        EXPECT_LE(Math::Distance(child->Position(), n->Position()), 2.0f + 1e-4f);
        EXPECT_NEAR(child->EulerAngles().y, 90, 1e-3f);
        EXPECT_EQ(child->Name(), "First") << "the last template needs a draw of exactly 1";
    }
}

TEST_F(Spawners, AreaSpawnerWithoutTemplatesWarnsAndSpawnsNothing) {
    Node* n = world.CreateNode("Empty");
    n->AddComponent<RandomAreaSpawnGimmick>();
    world.Frame(kFrame);
    EXPECT_EQ(n->ChildCount(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "spawnPrefabList is empty"), 1);
}

TEST_F(Spawners, SingleSpawnerReplacesItsSpawnOnlyOnceItHasLeftTheRange) {
    Node* n = world.CreateNode("Spawner");
    auto* spawner = n->AddComponent<SingleSpawnGimmick>();
    spawner->spawnPrefab.Set(Prefab("Ball"));
    spawner->deactivateRange = 1;

    world.Frame(kFrame);
    ASSERT_EQ(n->ChildCount(), 1u);
    Node* first = n->Child(0);
    EXPECT_EQ(first->LocalPosition(), Vec3(0, 0.5f, 0)) << "the template's local pose is kept";
    world.Frame(kFrame);
    EXPECT_EQ(n->ChildCount(), 1u);

    first->SetPosition(Vec3(0, 1, 0));  // exactly at the range: still near
    world.Frame(kFrame);
    EXPECT_EQ(n->ChildCount(), 1u);

    first->SetPosition(Vec3(3, 0, 0));
    world.Frame(kFrame);
    ASSERT_EQ(n->ChildCount(), 2u) << "the old spawn stays where it is";
    EXPECT_EQ(first->Position(), Vec3(3, 0, 0));
    EXPECT_EQ(spawner->spawned.Get(), n->Child(1));

    // The ball at x = 3 is still a child, so a count of two proves that a replacement came.
    world.Destroy(n->Child(1));
    world.Frame(kFrame);
    world.Frame(kFrame);
    EXPECT_EQ(n->ChildCount(), 2u) << "a destroyed spawn is replaced";
}
}  // namespace
