// Black holes (the pull, swallowing, the growth limit, the level end) and the bull's toss.
#include <gtest/gtest.h>

#include "game/gimmicks/black_hole.h"
#include "game/gimmicks/black_hole_range.h"
#include "game/gimmicks/bull_fight.h"
#include "game/gimmicks/re_black_hole.h"
#include "game/player/throwable_object.h"
#include "tests/game/enemies/enemy_test_world.h"

class BlackHoleAndBull : public EnemyTestWorld {
protected:
    void SetUp() override {
        EnemyTestWorld::SetUp();
        // Without gravity a body's velocity changes only through the hole or the bull, so the
        // expected numbers need no allowance for falling. It comes after the base set-up so that
        // nothing there overrides it.
        Physics::SetGravity(Vec3(0.0f));
    }
    // The starting velocity is given because the hole treats bodies differently by their direction
    // of travel.
    Rigidbody* Body(const char* name, Vec3 at, Vec3 velocity) {
        Node* n = world->CreateNode(name);
        n->SetPosition(at);
        Rigidbody* body = n->AddComponent<Rigidbody>();
        body->SetVelocity(velocity);
        n->AddComponent<SphereCollider>()->SetRadius(0.1f);
        return body;
    }
};

TEST_F(BlackHoleAndBull, BodiesMovingAwayAreStoppedBeforeThePull) {
    BlackHole* hole = world->CreateNode("Hole", level->node())->AddComponent<BlackHole>();
    hole->power = 10;
    Rigidbody* leaving = Body("Leaving", Vec3(5, 0, 0), Vec3(3, 0, 0));
    Rigidbody* sideways = Body("Sideways", Vec3(0, 0, 5), Vec3(2, 0, 0));
    Rigidbody* coming = Body("Coming", Vec3(-5, 0, 0), Vec3(3, 0, 0));
    for (Rigidbody* b : {leaving, sideways, coming}) hole->AddRigidbodyToList(b);
    hole->AddRigidbodyToList(nullptr);  // a collider without a body: skipped
    Steps(1);
    // Power 10 over one 0.02 s step changes the velocity by 0.2. The leaving body goes from 3 to 0
    // and then to -0.2, the coming one keeps its speed and reaches 3.2, and the sideways one would
    // still show 2 if it were not stopped.
    const float pull = 10 * 0.02f;
    EXPECT_NEAR(leaving->Velocity().x, -pull, 1e-3f) << "stopped, then pulled";
    EXPECT_NEAR(sideways->Velocity().x, 0.0f, 1e-3f) << "90 degrees counts as moving away";
    EXPECT_NEAR(coming->Velocity().x, 3 + pull, 1e-3f);
}

TEST_F(BlackHoleAndBull, NewHoleGrowsPerCatchUntilPastItsLimit) {
    Node* holeNode = world->CreateNode("Hole", level->node());
    RE_BlackHole* hole = holeNode->AddComponent<RE_BlackHole>();
    Node* visible = world->CreateNode("Visible", holeNode);
    hole->blackHoleObject = visible;
    // Each catch adds 1 to the scale, and the limit is compared before growing. From 1 it goes to
    // 2; 2 is not past 2.5, so it goes to 3; then it stops. The final size can therefore exceed
    // the limit.
    hole->scaleMultiplier = 1.0f;
    hole->scaleLimit = 2.5f;
    hole->Init();
    auto swallow = [&](const char* name) {
        Node* crate = world->CreateNode(name);
        crate->AddComponent<Rigidbody>();
        SphereCollider* c = crate->AddComponent<SphereCollider>();
        crate->AddComponent<ThrowableObject>();
        // The trigger is called directly, so no crate has to be flown into the hole. The 20 steps
        // that follow give the growth time to finish before the scale is read.
        hole->OnTriggerEnter(*c);
        Steps(20);
        return crate;
    };
    Node* first = swallow("First");
    EXPECT_NEAR(visible->LocalScale().x, 2.0f, 1e-3f);
    EXPECT_FALSE(first->GetComponent<SphereCollider>()->Enabled()) << "what it swallows stops colliding";
    EXPECT_FALSE(first->GetComponent<Rigidbody>()->UseGravity());
    swallow("Second");
    EXPECT_NEAR(visible->LocalScale().x, 3.0f, 1e-3f) << "2 is not past the limit yet";
    swallow("Third");
    EXPECT_NEAR(visible->LocalScale().x, 3.0f, 1e-3f) << "past 2.5 it grows no more";
}

TEST_F(BlackHoleAndBull, CaptureZoneLimpsEnemiesKillsThemLaterAndEndsTheLevel) {
    Node* holeNode = world->CreateNode("Hole", level->node());
    BlackHole* hole = holeNode->AddComponent<BlackHole>();
    BlackHoleRange* range = world->CreateNode("Range", holeNode)->AddComponent<BlackHoleRange>();
    range->origin = hole;
    BareEnemy caught(*world, enemies->node(), {{0, 1, 0}});
    StartLevel();
    Steps(1);
    // The enemy's own collider and its body part are handed in separately, and two bodies end up
    // in the hole's list.
    range->OnTriggerEnter(*caught.enemy->collider);
    range->OnTriggerEnter(*caught.parts[0]->node()->GetComponent<Collider>());
    Steps(2);
    EXPECT_FALSE(caught.enemy->collider->Enabled()) << "limp as if grabbed";
    EXPECT_EQ(caught.parts[0]->node()->Layer(), Layers::Grabbed);
    EXPECT_EQ(hole->rbs.size(), 2u);
    // With 0.02 s steps this makes 243 in all, or 4.86 s, just before both 5 s delays run out. The
    // next 15 bring it to 5.16 s since the level started and 5.14 s since the catch.
    Steps(240);
    EXPECT_FALSE(level->Completed());
    EXPECT_FALSE(caught.enemy->killed);
    Steps(15);
    EXPECT_TRUE(level->Completed()) << "5 s after the zone appeared";
    EXPECT_TRUE(caught.enemy->killed) << "5 s after it was caught";
}

TEST_F(BlackHoleAndBull, EnemyOfManyCollidersIsTossedOnceUntilItLeavesWhole) {
    BullFight* bull = world->CreateNode("Bull", level->node())->AddComponent<BullFight>();
    // The direction has length 2 on purpose: it is normalised first, so the toss gives 3 and not
    // 6.
    bull->attackForceDir = Vec3(0, 2, 0);
    bull->forceValue = 3;
    BareEnemy target(*world, enemies->node(), {{0, 1, 0}, {0, 1.4f, 0}, {0, 1.8f, 0}});
    StartLevel();
    // The parts are freed from their constraints, otherwise the toss could not show in their
    // velocity.
    for (Rigidbody* part : target.parts) part->SetConstraints(RigidbodyConstraints::None);
    Steps(1);
    std::vector<Collider*> colliders{target.enemy->collider};
    for (Rigidbody* part : target.parts) colliders.push_back(part->node()->GetComponent<Collider>());
    // Four colliders of one enemy enter, but it is tossed once; a toss per collider would give 12
    // instead of 3.
    for (Collider* c : colliders) bull->OnTriggerEnter(*c);
    Steps(1);
    for (Rigidbody* part : target.parts)
        EXPECT_NEAR(part->Velocity().y, 3.0f, 1e-3f) << "one toss, unit direction";
    // All four colliders have to leave before the enemy counts as gone. After that a single part
    // entering is enough for a new toss, which adds 3 to the 3 kept from the first.
    for (Collider* c : colliders) bull->OnTriggerExit(*c);
    bull->OnTriggerEnter(*colliders[1]);
    Steps(1);
    EXPECT_NEAR(target.parts[0]->Velocity().y, 6.0f, 1e-3f) << "tossed again after it left whole";
}
