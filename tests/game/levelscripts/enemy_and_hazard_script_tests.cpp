// Enemy behaviours, kill devices, the reaction chain and the force props: re-hit cooldowns, the
// trampoline's aim and its ignored contact, who counts as the hand, counters that must never fire
// and a moving floor that stops pushing at its speed.
#include <gtest/gtest.h>

#include "engine/physics/collision.h"
#include "game/levelscripts/hazard_enemy_behaviours.h"
#include "game/levelscripts/hazard_force_props.h"
#include "game/levelscripts/hazard_kill_devices.h"
#include "game/levelscripts/hazard_reaction_chain.h"
#include "tests/game/enemies/enemy_test_world.h"

namespace {
// Feeds hand-made contacts and direct calls into hazards, reactions and force props, then checks
// kills, flags and velocities after counted steps. TouchBy builds the contact: it holds one
// default contact point, so the list is not empty, and a null body stands for something without a
// Rigidbody. FloatingBall supplies the bodies that get pushed. Tests with enemies in them call
// StartLevel before the device is used.
Collision TouchBy(Node* other, Rigidbody* body = nullptr) {
    Collision c;
    c.node = other;
    c.rigidbody = body;
    c.contacts.emplace_back();
    return c;
}

/// A free ball without gravity, away from everything else.
Rigidbody* FloatingBall(World& world, Vec3 position, bool gravity = false) {
    Node* ball = world.CreateNode("Ball");
    ball->SetPosition(position);
    ball->AddComponent<SphereCollider>()->SetRadius(0.2f);
    Rigidbody* body = ball->AddComponent<Rigidbody>();
    body->SetUseGravity(gravity);
    // With a mass other than 1, a force and an acceleration give different results: the hover test
    // counts its 20 as an acceleration on this ball.
    body->SetMass(2);
    return body;
}
}  // namespace

class EnemyAndHazardScripts : public EnemyTestWorld {};

TEST_F(EnemyAndHazardScripts, KillOnTriggerReHitsADeadEnemyOnlyWithIncludeKilledAndAfterTheCooldown) {
    Enemy* first = SpawnEnemy(Vec3(-1, 0, 5), "First");
    Enemy* second = SpawnEnemy(Vec3(1, 0, 5), "Second");
    StartLevel();
    for (bool includeKilled : {false, true}) {
        SCOPED_TRACE(includeKilled ? "includeKilled" : "living only");
        // Each round needs an enemy that is still alive, since the first hit kills it.
        Enemy* enemy = includeKilled ? second : first;
        KillOnTrigger* pit = world->CreateNode("Pit")->AddComponent<KillOnTrigger>();
        pit->includeKilled = includeKilled;
        int hits = 0;
        pit->beforeKill.AddListener([&] { ++hits; });

        pit->OnTriggerEnter(*enemy->collider);
        EXPECT_EQ(hits, 1);
        EXPECT_TRUE(enemy->killed);
        Steps(5);  // under 0.1 s of game time: still cooling down
        pit->OnTriggerEnter(*enemy->collider);
        EXPECT_EQ(hits, 1) << "within 0.2 s of the last hit";
        Steps(15);
        // With includeKilled the first call hits and starts a new cooldown that refuses the
        // second, giving 2. Without it the dead enemy is refused both times and the count stays at
        // 1.
        pit->OnTriggerEnter(*enemy->collider);
        pit->OnTriggerEnter(*enemy->collider);
        EXPECT_EQ(hits, includeKilled ? 2 : 1) << "past the cooldown, once";
    }
}

TEST_F(EnemyAndHazardScripts, TrampolineLandsItsLaunchOnTheTargetAndIgnoresTheNextContact) {
    Node* target = world->CreateNode("Target");
    target->SetPosition(Vec3(3, 1, 4));
    Trampoline* pad = world->CreateNode("Pad")->AddComponent<Trampoline>();
    pad->reflectTarget = target;
    pad->reflectDuration = 1;
    Rigidbody* ball = FloatingBall(*world, Vec3(0, 0.5f, 0), true);
    // The launch has to replace this fall, not add to it: 4 down kept for the 1 s flight would end
    // about 4 units too low.
    ball->SetVelocity(Vec3(0, -4, 0));
    Steps(1);

    pad->OnCollisionEnter(TouchBy(world->CreateNode("Wall")));  // no body: neither launches nor counts
    // To cover the way in 1 s under gravity the ball must leave at about 3 and 4 across and 5.5
    // up. It also shows that the wall did not use up the launch.
    pad->OnCollisionEnter(TouchBy(ball->node(), ball));
    Steps(50);  // the 1 s flight
    EXPECT_LT(glm::distance(ball->Position(), target->Position()), 0.15f);

    const Vec3 before = ball->Velocity();
    pad->OnCollisionEnter(TouchBy(ball->node(), ball));
    Steps(1);
    // On two floats glm::distance is simply the absolute difference.
    EXPECT_LT(glm::distance(ball->Velocity().x, before.x), 0.01f) << "the contact after a launch is ignored";
    pad->OnCollisionEnter(TouchBy(ball->node(), ball));
    Steps(1);
    // At 3 a second the ball has drifted about 0.06 past the target in one step, so a new 1 s
    // flight needs an x speed of only about -0.06.
    EXPECT_NEAR(ball->Velocity().x, 0.0f, 0.1f) << "the next one launches again, back towards the target";
}

TEST_F(EnemyAndHazardScripts, HandTouchGlanceReactsOnlyToTheNodeNamedHand) {
    Enemy* marked = SpawnEnemy(Vec3(-1, 0, 5), "enemy_look");
    Enemy* plain = SpawnEnemy(Vec3(1, 0, 5), "enemy");
    StartLevel();
    HandTouchGlance* glance = world->CreateNode("Lamp")->AddComponent<HandTouchGlance>();
    glance->enemy_parent = enemies;
    // Near misses of an exact, case-sensitive match: one differs in case, two go on after the
    // word, one is another word. The real name comes last, because the flag it sets would spoil
    // these checks.
    for (const char* name : {"hand", "Hand (1)", "HandPunch", "Body"}) {
        glance->OnCollisionEnter(TouchBy(world->CreateNode(name)));
        EXPECT_FALSE(marked->coForceLookAt) << name;
    }
    glance->OnCollisionEnter(TouchBy(world->CreateNode("Hand")));
    EXPECT_TRUE(marked->coForceLookAt);
    EXPECT_FALSE(plain->coForceLookAt) << "its name lacks the mark";
}

TEST_F(EnemyAndHazardScripts, ReactionCounterFiresOnceAtAPositiveThresholdOnly) {
    for (int threshold : {-1, 0, 2}) {
        SCOPED_TRACE(threshold);
        Node* door = world->CreateNode("Door");
        ReactionActive* hide = door->AddComponent<ReactionActive>();
        hide->active = false;
        hide->duration = 0.1f;
        ReactionCounter* counter = world->CreateNode("Counter")->AddComponent<ReactionCounter>();
        counter->threshold = threshold;
        counter->reactions.emplace_back(hide);
        // One death is below the threshold of 2, and for -1 and 0 it must not count as reached
        // either. The five that follow carry the count well past all three.
        counter->OnDeath();
        EXPECT_FALSE(hide->isExecuted);
        for (int i = 0; i < 5; ++i) counter->OnDeath();
        EXPECT_EQ(hide->isExecuted, threshold > 0);
        EXPECT_TRUE(door->ActiveSelf()) << "completes only after its duration";
        // Six steps are 0.12 s, just over the duration of 0.1 s.
        Steps(6);
        EXPECT_EQ(door->ActiveSelf(), threshold <= 0);
    }
}

TEST_F(EnemyAndHazardScripts, GroupUnlockFreesEveryBodyBelowThenRunsItsReactions) {
    Node* group = world->CreateNode("Group");
    std::vector<Rigidbody*> bodies;
    for (const char* name : {"A", "B"}) {
        bodies.push_back(world->CreateNode(name, group)->AddComponent<Rigidbody>());
        bodies.back()->SetConstraints(RigidbodyConstraints::FreezeAll);
    }
    // A body on an inactive node must be freed too, so the search below the group may not skip
    // inactive children.
    bodies[1]->node()->SetActive(false);
    GroupConstraintsObject* unlock = group->AddComponent<GroupConstraintsObject>();
    ReactionConstraintsUnlocker* reaction =
        world->CreateNode("Lid")->AddComponent<ReactionConstraintsUnlocker>();
    Rigidbody* lid = reaction->node()->AddComponent<Rigidbody>();
    lid->SetConstraints(RigidbodyConstraints::FreezeAll);
    // Only the Y position is released; the other frozen axes and rotations must stay, as the mask
    // in the last check spells out.
    reaction->y = true;
    unlock->reactionObjects.emplace_back(reaction);

    unlock->UnlockConstraints();
    // Checked without a step in between: the bodies are free as soon as the call returns, while
    // the reaction gets 20 steps to run.
    for (Rigidbody* body : bodies) EXPECT_EQ(body->Constraints(), RigidbodyConstraints::None);
    Steps(20);
    EXPECT_EQ(lid->Constraints(),
              static_cast<RigidbodyConstraints>(int(RigidbodyConstraints::FreezeAll) &
                                                ~int(RigidbodyConstraints::FreezePositionY)));
}

TEST_F(EnemyAndHazardScripts, RespawningCoreReplacesItsDeadEnemyUntilTheCoreDies) {
    StartLevel();
    RespawningCore* core = world->CreateNode("Core", level->node())->AddComponent<RespawningCore>();
    core->centerBitPrefab.Load("Prefabs/Enemy");
    core->enemyParent = enemies;
    core->spawnDelay = 0.5f;
    auto living = [&] {
        int n = 0;
        // An entry may be a reference to an enemy that no longer exists, so it is tested before
        // its flag is read.
        for (auto& e : enemies->enemies) n += e && !e->killed;
        return n;
    };
    Steps(1);
    ASSERT_EQ(enemies->enemies.size(), 1u);
    enemies->enemies.back()->Kill(Enemy::KillType::Power, Vec3(0.0f), Vec3(0.0f), 0);
    // Ten steps are at most 0.2 s, short of the 0.5 s delay; the thirty after them go past it.
    Steps(10);
    EXPECT_EQ(living(), 0) << "waits out the delay";
    Steps(30);
    EXPECT_EQ(enemies->enemies.size(), 2u);
    EXPECT_EQ(living(), 1);
    EXPECT_FALSE(enemies->enemies.front()->node()->ActiveSelf()) << "the previous one is put away";

    core->OnCoreDeath();
    // Time for several more delays. The living enemy falls with the core, and the unchanged list
    // size shows that no other took its place.
    Steps(100);
    EXPECT_EQ(living(), 0);
    EXPECT_EQ(enemies->enemies.size(), 2u) << "stopped for good";
}

TEST_F(EnemyAndHazardScripts, FloorMoveStopsPushingAtTheTargetSpeed) {
    FloorMove* floor = world->CreateNode("Floor")->AddComponent<FloorMove>();
    floor->DriveDirection = Vec3(2, 0, 0);  // normalised on the first frame
    Rigidbody* crate = FloatingBall(*world, Vec3(0, 5, 0));
    floor->OnCollisionEnter(TouchBy(crate->node(), crate));
    floor->OnCollisionEnter(TouchBy(crate->node(), crate));  // one body, pushed once per step
    Steps(10);
    // The last push starts just below the target, so the speed may end above it by less than one
    // push. A body pushed twice a step could overshoot by more.
    const float oneStep = floor->forcePower * static_cast<float>(kStep);
    EXPECT_NEAR(crate->Velocity().x, floor->TargetDriveSpeed, oneStep + 0.01f);
    EXPECT_GE(crate->Velocity().x, floor->TargetDriveSpeed);
    const float reached = crate->Velocity().x;
    Steps(20);
    EXPECT_FLOAT_EQ(crate->Velocity().x, reached) << "no push at or above the target speed";

    crate->SetVelocity(Vec3(0.0f));
    // One exit is enough, although the body was registered by two enters.
    floor->OnCollisionExit(TouchBy(crate->node(), crate));
    Steps(5);
    EXPECT_FLOAT_EQ(crate->Velocity().x, 0.0f) << "a body that left is not pushed";
}

TEST_F(EnemyAndHazardScripts, HoverRotatorKeepsTheVerticalSpeedBetweenItsTwoTargets) {
    HoverRotator* hover = world->CreateNode("Hover")->AddComponent<HoverRotator>();
    hover->velocityUpYTargetSpeed = 0.5f;
    hover->velocityDownYTargetSpeed = -0.5f;
    hover->addForce = 20;
    hover->angularVelocity = Vec3(0, 3, 0);
    Rigidbody* crate = FloatingBall(*world, Vec3(0, 2, 0), true);
    // Leaves room for the spin of 3, so the cap cannot be what limits it.
    crate->SetMaxAngularVelocity(10);
    hover->RegisterRigidbody(crate);
    // Per step the speed changes by at most (20 - 9.81) * 0.02 up or 9.81 * 0.02 down.
    float lowest = 0, highest = 0;
    // Going up and down between the targets takes about 0.1 s each way, so 4 s hold some twenty
    // swings.
    for (int i = 0; i < 200; ++i) {
        Steps(1);
        lowest = std::min(lowest, crate->Velocity().y);
        highest = std::max(highest, crate->Velocity().y);
    }
    // Both targets must be crossed: the push goes on until the speed is past the upper one and
    // comes back only below the lower one. The overshoot is at most one step's change, about 0.204
    // up or 0.196 down, so 0.25 is enough.
    EXPECT_GT(highest, 0.5f);
    EXPECT_LT(highest, 0.5f + 0.25f);
    EXPECT_LT(lowest, -0.5f);
    EXPECT_GT(lowest, -0.5f - 0.25f);
    EXPECT_NEAR(crate->AngularVelocity().y, 3.0f, 0.01f);
}
