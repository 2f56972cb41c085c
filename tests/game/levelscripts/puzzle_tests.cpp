// Puzzle devices: the slot machine's win rule and its restart, the clicker's countdown, and the
// multiplier gate's filters.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/collision.h"
#include "engine/physics/sphere_collider.h"
#include "game/levelscripts/puzzle_buttons.h"
#include "game/levelscripts/puzzle_clicker.h"
#include "game/levelscripts/puzzle_events.h"
#include "game/levelscripts/puzzle_multiply_gate.h"
#include "game/levelscripts/puzzle_slots.h"
#include "game/levelscripts/spawner_enemy_spawner.h"
#include "tests/game/enemies/enemy_test_world.h"

namespace {
// The wins counter is shared by the machines a test builds, so a test with several of them sets it
// back to zero before each one.
class Puzzles : public EnemyTestWorld {
protected:
    // Builds a machine with its reels as children, eight points to a reel. The order in which
    // reels join slots is the order they are made in.
    SlotMachine* Machine(int reels, float rollSpeed = 10) {
        Node* machineNode = world->CreateNode("Machine", level->node());
        auto* machine = machineNode->AddComponent<SlotMachine>();
        machine->onWin.AddListener([this] { ++wins; });
        for (int r = 0; r < reels; ++r) {
            Node* reelNode = world->CreateNode("Reel", machineNode);
            reelNode->SetActive(false);  // the points are set before the reel wakes
            auto* reel = reelNode->AddComponent<Slot>();
            for (int p = 0; p < 8; ++p) reel->point.emplace_back(world->CreateNode("Point", reelNode));
            reel->rollSpeed = rollSpeed;
            reel->slotMachine = machine;
            reelNode->SetActive(true);
            machine->slots.emplace_back(reel);
        }
        return machine;
    }
    int wins = 0;
};

// The sum includes the last reel: 1, 2, 1 adds up to 4, and 4 modulo 3 is 1, the last stop, so it
// wins. 1, 1, 1 gives 3 modulo 3 = 0, which is not 1, so the reels roll again.
TEST_F(Puzzles, SlotMachineWinsWhenTheLastReelEqualsTheSumModuloThreeElseRollsAgain) {
    const struct {
        std::vector<int> stops;
        bool win;
    } cases[] = {{{0, 0, 0}, true}, {{1, 1, 1}, false}, {{1, 2, 1}, true}, {{2, 2, 0}, false}};
    for (const auto& c : cases) {
        wins = 0;
        SlotMachine* machine = Machine(3);
        Steps(1);
        // The reels are stopped and the numbers are then handed in directly, with no step between,
        // so the result does not depend on where the reels were.
        for (const Ref<Slot>& reel : machine->slots) reel->StopRoll();
        for (int stop : c.stops) machine->AddStoppedSlot(stop);
        EXPECT_EQ(wins, c.win ? 1 : 0) << c.stops[0] << c.stops[1] << c.stops[2];
        // After a win the reels stay still; after a loss the machine has already set them rolling
        // again.
        for (const Ref<Slot>& reel : machine->slots) EXPECT_EQ(reel->Rolling(), !c.win);
        // The step lets the removal take effect before the next case builds its own machine.
        world->Destroy(machine->node());
        Steps(1);
    }
}

TEST_F(Puzzles, StoppedReelsReportTheirPointsAfterSettling) {
    // Reels this slow never leave point 0: 0, 0, 0 is a win once the last one has reported.
    SlotMachine* machine = Machine(3, 1000);
    Steps(1);
    for (const Ref<Slot>& reel : machine->slots) {
        // The second call must be ignored, or a reel could report twice and upset the count of
        // stopped reels.
        reel->StopRoll();
        reel->StopRoll();  // once per roll
    }
    Steps(40);  // 0.8 s: settled, but not yet reported
    EXPECT_EQ(wins, 0);
    // Together with the 40 steps above this makes 1.2 s, by which time the last report is in.
    Steps(20);
    EXPECT_EQ(wins, 1);
}

// With a count of 2 the first hit only counts down. The second spends the count and moves the
// parent 10 along z, and the third and fourth add 10 each, giving 0, 10, 20, 30.
TEST_F(Puzzles, ClickerPushesItsObjectOnceTheCountIsSpentAndOnEveryHitAfter) {
    Node* object = world->CreateNode("Target", level->node());
    Node* face = world->CreateNode("Face", object);
    face->SetActive(false);
    auto* clicker = face->AddComponent<Clicker>();
    clicker->initialCount = 2;
    face->SetActive(true);
    const Collision hit;
    const float levelZ = level->node()->Position().z;
    for (float expectedZ : {0.0f, 10.0f, 20.0f, 30.0f}) {
        clicker->OnCollisionEnter(hit);
        // 0.3 s lets one push finish before its position is read and the next hit comes.
        Steps(15);
        EXPECT_NEAR(object->Position().z, expectedZ, 1e-3f) << "count " << clicker->count;
    }
    // The push belongs to the face's direct parent; the level above it must not move.
    EXPECT_FLOAT_EQ(level->node()->Position().z, levelZ);
}

TEST_F(Puzzles, SpringButtonIgnoresPressesUntilItIsBackUp) {
    Node* base = world->CreateNode("Spring", level->node());
    Node* top = world->CreateNode("Top", base);
    top->SetPosition(Vec3(0, 0.5f, 0));
    // Switched off so that buttonTop and the listener are in place before the button wakes.
    base->SetActive(false);
    auto* spring = base->AddComponent<SpringButton>();
    spring->buttonTop = top;
    int pushes = 0;
    spring->onPushed.AddListener([&] { ++pushes; });
    base->SetActive(true);
    Steps(1);
    spring->OnPushed();
    // 0.06 s is still within the 0.1 s the top needs to go down, so the next press comes too
    // early.
    Steps(3);
    spring->OnPushed();  // still going down
    Steps(20);           // down 0.1 s, back up 0.2 s
    EXPECT_EQ(pushes, 1);
    EXPECT_NEAR(top->Position().y, 0.5f, 1e-4f);
    spring->OnPushed();
    Steps(20);
    EXPECT_EQ(pushes, 2);
}

TEST_F(Puzzles, TimerEndsOnceOrEveryPeriodWhenLooping) {
    for (bool loop : {false, true}) {
        auto* timer = world->CreateNode("Clock", level->node())->AddComponent<Timer>();
        timer->duration = 0.5f;
        timer->loop = loop;
        int ends = 0;
        timer->onTimerEnd.AddListener([&] { ++ends; });
        // Three periods of 0.5 s end at 1.5 s; the extra step keeps the check clear of that
        // boundary.
        Steps(76);  // 1.52 s
        EXPECT_EQ(ends, loop ? 3 : 1) << (loop ? "looping" : "once");
        // The listener refers to this round's own ends, so the timer is removed while that
        // variable still exists.
        world->Destroy(timer->node());
        Steps(1);
    }
}

TEST_F(Puzzles, EnemySpawnerNeverKeepsMoreThanItsLimit) {
    AddGround();
    StartLevel();
    Node* spawnerNode = world->CreateNode("Spawner", level->node());
    spawnerNode->SetPosition(Vec3(0, 0, 30));
    spawnerNode->SetActive(false);
    auto* spawner = spawnerNode->AddComponent<EnemySpawner>();
    spawner->enemy.Load("Prefabs/Enemy");
    spawner->enemyParent = enemies;
    // One spawn interval per step gives 40 chances in the loop, twice the limit of 20.
    spawner->spawnInterval = 0.02f;
    spawner->spawnRadius = 2;
    spawnerNode->SetActive(true);
    size_t most = 0;
    for (int i = 0; i < 40; ++i) {
        Steps(1);
        most = std::max(most, spawner->SpawnedCount());
        std::vector<Enemy*> alive;
        spawnerNode->GetComponentsInChildren(alive, true);
        ASSERT_LE(alive.size(), 20u);
    }
    // Reaching exactly 20 shows that the limit held the count back and not a lack of spawns.
    EXPECT_EQ(most, 20u);
}

// One ball and two copies make three. In a row spaced by 1 they span 2, so the original moves to x
// = -1. A later entry of the original adds two more, which makes five.
TEST_F(Puzzles, MultiplyGateSkipsItsCopiesRagdollPartsAndEntriesWithinTheInterval) {
    auto* gate = world->CreateNode("Gate", level->node())->AddComponent<MultiplyObject>();
    gate->multiplyCount = 2;
    gate->positionSpace = 1;
    // Without gravity the balls stay where they are put, through the 11 s the test runs. The
    // collider is returned because it is what the gate's trigger receives.
    auto ball = [&](const char* name, float z) {
        Node* n = world->CreateNode(name, level->node());
        n->SetPosition(Vec3(0, 5, z));
        auto* collider = n->AddComponent<SphereCollider>();
        n->AddComponent<Rigidbody>()->SetUseGravity(false);
        return collider;
    };
    // Copies keep the name of their original, so counting by name covers both.
    auto count = [&](const char* name) {
        int n = 0;
        for (const auto& child : level->node()->Children()) n += child->Name() == name;
        return n;
    };
    SphereCollider* first = ball("Ball", 0);
    SphereCollider* part = ball("Part", 5);
    part->node()->SetLayer(Layers::RagDoll);
    Steps(1);  // the bodies join the physics world

    // A ragdoll part is turned away by its layer, so its count stays at one.
    gate->OnTriggerEnter(*part);
    EXPECT_EQ(count("Part"), 1);
    gate->OnTriggerEnter(*first);
    ASSERT_EQ(count("Ball"), 3);
    EXPECT_FLOAT_EQ(first->node()->Position().x, -1);  // shifted by half the row
    EXPECT_EQ(log.Count(LogLevel::Warning, "MultipliedBall"), 1);

    Steps(50);  // 1 s: too soon
    gate->OnTriggerEnter(*first);
    EXPECT_EQ(count("Ball"), 3);
    Steps(500);  // past 10 s: its own copies still pass untouched, the original does not
    // One copy is enough. Leaving the loop at once also means the child list is not walked on
    // after a call that can add children to it.
    for (const auto& child : level->node()->Children())
        if (child->Name() == "Ball" && child.get() != first->node()) {
            gate->OnTriggerEnter(*child->GetComponent<SphereCollider>());
            break;
        }
    EXPECT_EQ(count("Ball"), 3);
    // The interval has passed for the original, and this entry shows that the copy above was
    // refused for being a copy and not because of the time.
    gate->OnTriggerEnter(*first);
    EXPECT_EQ(count("Ball"), 5);
}
}  // namespace
