// Whack-a-mole tables: holes handed out without overlap, errors when there are none, and a dead
// mole scored once and its hole freed.
#include <gtest/gtest.h>

#include <set>

#include "game/levelscripts/mole_holes.h"
#include "game/levelscripts/mole_table.h"
#include "tests/game/enemies/enemy_test_world.h"

namespace {
// Each test builds its own holes or table on the enemy test world. The manager is reached both
// through the pointer Manager() returns and through Instance(), so a test sees which of several
// managers is the current one.
class Moles : public EnemyTestWorld {
protected:
    // The child count is read before each node is made, so the holes are named Hole_0, Hole_1 and
    // so on. The component goes on last, when its children already exist: the tests read its log
    // and take holes without a step in between.
    Mogura2Manager* Manager(std::initializer_list<Vec3> holes, const char* name = "MoleHoles") {
        Node* node = world->CreateNode(name);
        for (const Vec3& p : holes)
            world->CreateNode("Hole_" + std::to_string(node->ChildCount()), node)->SetPosition(p);
        world->CreateNode("Lid", node)->SetPosition(Vec3(9, 0, 9));  // not a hole: wrong name
        return node->AddComponent<Mogura2Manager>();
    }
};

TEST_F(Moles, ManagerWithoutHolesReportsIt) {
    // The Lid is still there, so a child under another name does not count as a hole.
    Manager({});
    EXPECT_EQ(log.Count(LogLevel::Error, "Hole座標リストが空です。"), 1);
    EXPECT_FALSE(Mogura2Manager::Instance()->TakeFreeHole());
    EXPECT_EQ(log.Count(LogLevel::Error, "利用可能な座標がありません。"), 1);
}

TEST_F(Moles, ManagerHandsOutEachHoleOnceUntilFreed) {
    Mogura2Manager* manager = Manager({Vec3(1, 5, 2), Vec3(-3, 0, 4)});
    EXPECT_EQ(log.Count(LogLevel::Error, "Hole"), 0);
    const auto a = manager->TakeFreeHole();
    const auto b = manager->TakeFreeHole();
    ASSERT_TRUE(a && b);
    // Sets are compared because the order of handing out is not fixed. The y of a result holds the
    // hole's Z: (1, 5, 2) comes back as (1, 2).
    EXPECT_EQ((std::set<std::pair<float, float>>{{a->x, a->y}, {b->x, b->y}}),
              (std::set<std::pair<float, float>>{{1, 2}, {-3, 4}}));  // X and Z, never the height
    EXPECT_FALSE(manager->TakeFreeHole());
    EXPECT_EQ(log.Count(LogLevel::Error, "利用可能な座標がありません。"), 1);
    manager->FreeHole(*b);
    // Only b has been freed, so it is the one answer possible.
    EXPECT_EQ(manager->TakeFreeHole(), b);
}

TEST_F(Moles, SecondManagerRemovesItself) {
    Mogura2Manager* first = Manager({Vec3(0, 0, 0)});
    Mogura2Manager* second = Manager({Vec3(5, 0, 5)}, "Again");
    // Taken before the step, since the raw pointer to the second manager is of no use once its
    // node has gone.
    Ref<Node> secondNode(second->node());
    Steps(1);
    EXPECT_EQ(Mogura2Manager::Instance(), first);
    EXPECT_FALSE(secondNode);
}

TEST_F(Moles, DeadMoleLeavesTheTableScoredOnceAndFreesItsHole) {
    AddGround();
    Node* tableNode = world->CreateNode("Table", level->node());
    auto* table = tableNode->AddComponent<MoguraTable>();
    table->enemyParent = enemies->node();
    for (float x : {-1.0f, 1.0f}) {
        Node* point = world->CreateNode("Point", tableNode);
        point->SetPosition(Vec3(x, 0, 5));
        world->CreateNode("Up", point)->SetPosition(Vec3(x, 0.1f, 5));
    }
    // Two points for two moles: once both have a place, no index is left over.
    table->spawnPoints = {tableNode->Child(0), tableNode->Child(1)};
    Enemy* a = SpawnEnemy(Vec3(0, 0, 9), "A");
    Enemy* b = SpawnEnemy(Vec3(0, 0, 12), "B");
    auto* moleA = a->node()->AddComponent<Mogura>();
    auto* moleB = b->node()->AddComponent<Mogura>();
    StartLevel();
    Steps(2);
    ASSERT_GE(moleA->index, 0);
    ASSERT_GE(moleB->index, 0);
    EXPECT_NE(moleA->index, moleB->index);
    EXPECT_TRUE(table->FreeIndices().empty());

    a->Kill(Enemy::KillType::Power, Vec3(0.0f), Vec3(0.0f), 0);
    Steps(3);
    EXPECT_EQ(table->score, 25);
    EXPECT_EQ(table->FreeIndices().size(), 1u);
    // The kill has already been scored. This second notice must add nothing to the 25 points, even
    // after 60 more steps.
    moleA->OnKilled();  // a scene event wired to the death as well
    Steps(60);
    EXPECT_EQ(table->score, 25);
    EXPECT_EQ(moleA->index, -1);
    EXPECT_NE(moleB->index, -1);
}
}  // namespace
