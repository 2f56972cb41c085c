// Kill rules of the enemy on a bare enemy built in code: thresholds, pushes, counting, grab and
// throw, the impact interaction.
#include <gtest/gtest.h>

#include "engine/physics/collision.h"
#include "engine/render/material.h"
#include "game/enemies/enemy_impact_detection.h"
#include "game/player/grab_point.h"
#include "tests/game/enemies/enemy_test_world.h"

namespace {
// Checks the enemy's kill rules on small enemies built from loose parts, where each expected
// figure can be worked out from the arguments. Most tests call the enemy or its impact watcher
// directly, handing over a made-up contact where one is needed; one test lets real bodies collide
// instead. An enemy made before StartLevel is initialised by it, and one made later has to be
// joined by hand. A kill plays out over several physics steps, so counts and velocities are read
// only after stepping the world.
Collision HitAt(Vec3 point, float speed, Node* other) {
    Collision c;
    c.node = other;
    c.relativeVelocity = Vec3(0, 0, -speed);
    ContactPoint contact;
    contact.point = point;
    c.contacts.push_back(contact);
    return c;
}
}  // namespace

class EnemyKill : public EnemyTestWorld {
protected:
    void SetUp() override {
        EnemyTestWorld::SetUp();
        // Without gravity a part's velocity after a death comes from the push alone, so it can be
        // compared with an exact figure.
        Physics::SetGravity(Vec3(0.0f));
    }
    // The returned reference stays valid when more enemies are added: a growing vector moves the
    // unique_ptrs, not the enemies they own.
    BareEnemy& Bare(const std::vector<Vec3>& parts = {{0, 1, 0}}) {
        bare.push_back(std::make_unique<BareEnemy>(*world, enemies->node(), parts));
        return *bare.back();
    }
    /// Initialises an enemy made after the level started, as spawners do.
    void Join(BareEnemy& e) {
        // StartLevel has already run by now, so this enemy needs its own Init and its own entry in
        // the container's list.
        e.enemy->Init(*level, *enemies);
        enemies->enemies.emplace_back(e.enemy);
    }
    /// Runs the death sequence's three physics steps and its end.
    void FinishDeath() { Steps(4); }
    std::vector<std::unique_ptr<BareEnemy>> bare;
};

TEST_F(EnemyKill, HitAtExactlyTheThresholdDoesNotKillAnythingAboveDoes) {
    Enemy* enemy = Bare().enemy;
    enemy->overrideDeadPower = 2;
    StartLevel();
    ASSERT_FLOAT_EQ(enemy->deadPower, 13.0f) << "Init takes the AB value DeadPower";
    Node* rock = world->CreateNode("Rock");

    // The limit is deadPower plus overrideDeadPower, 13 + 2 = 15, and the comparison is strict:
    // 15.0 leaves the enemy alive, 15.01 below kills it.
    enemy->OnCollisionEnter(HitAt(Vec3(0, 1, 0), 15.0f, rock));
    EXPECT_FALSE(enemy->killed) << "13 + 2 is not strictly exceeded";
    // The speed of 40 is far above the limit of 15, so only the layer can be what stops this hit.
    rock->SetLayer(7);
    enemy->OnCollisionEnter(HitAt(Vec3(0, 1, 0), 40.0f, rock));
    EXPECT_FALSE(enemy->killed) << "layer 7 never kills";
    rock->SetLayer(0);
    enemy->OnCollisionEnter(HitAt(Vec3(0, 1, 0), 15.01f, rock));
    EXPECT_TRUE(enemy->killed);
    EXPECT_EQ(ActiveEffects("HitEffect_A"), 1);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.1f) << "the hard hit starts a hit stop";
    EXPECT_EQ(log.Count(LogLevel::Info, "Enemy OnCollisionEnter - BareEnemy Rock"), 1);
}

TEST_F(EnemyKill, ThrownBodyFastEnoughKillsOnRealContact) {
    AddGround();
    Enemy* slow = SpawnEnemy(Vec3(-3, 0, 0), "Slow");
    Enemy* fast = SpawnEnemy(Vec3(3, 0, 0), "Fast");
    StartLevel();
    Steps(30);  // settle on the ground
    for (auto [target, speed] : {std::pair{slow, 6.0f}, std::pair{fast, 25.0f}}) {
        Node* ball = world->CreateNode("Ball");
        // Each ball starts 2 units behind its target and 1 unit up. At speed 6 it needs about 0.33
        // s for that distance and drops about 0.54, so even the slow one arrives at body height
        // and not along the ground.
        ball->SetPosition(target->node()->Position() + Vec3(0, 1.0f, -2.0f));
        Rigidbody* body = ball->AddComponent<Rigidbody>();
        body->SetMass(5);
        ball->AddComponent<SphereCollider>()->SetRadius(0.2f);
        body->SetVelocity(Vec3(0, 0, speed));
    }
    Physics::SetGravity(Vec3(0, -9.81f, 0));
    Steps(40);
    EXPECT_FALSE(slow->killed);
    EXPECT_TRUE(fast->killed);
    EXPECT_EQ(kills, 1);
}

TEST_F(EnemyKill, SecondKillOnlyPlaysAVoice) {
    BareEnemy& e = Bare();
    StartLevel();
    // A strength of 0 kills without a push, so a velocity seen later could only come from the
    // second Kill.
    e.enemy->Kill(Enemy::KillType::Power, Vec3(0), Vec3(0), 0);
    FinishDeath();
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(e.enemy->Enabled()) << "the death sequence ends by disabling the enemy";
    // The first voice is silenced so that IsPlaying below can only be the work of the second call.
    e.enemy->deadAudioSource->Stop();

    // This punch lands right where the part sits, at full strength, so a second push could not go
    // unnoticed.
    e.enemy->Kill(Enemy::KillType::Punch, Vec3(0, 1, 0), Vec3(1, 0, 0), 0);
    EXPECT_TRUE(e.enemy->deadAudioSource->IsPlaying()) << "every Kill plays a death voice";
    FinishDeath();
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(e.parts[0]->Velocity(), Vec3(0.0f)) << "no second push";
}

TEST_F(EnemyKill, PunchFadesToNothingAtTwoUnitsAndZeroDirectionPushesNothing) {
    // Parts 0.5, 1.5, 2 and 3 units from the punch at the origin, each of 1 kg.
    BareEnemy& e = Bare({{0.5f, 0, 0}, {1.5f, 0, 0}, {2.0f, 0, 0}, {0, 3, 0}});
    StartLevel();
    // The direction has length 4, yet the expected speeds are built on 50 and not 200: only its
    // orientation counts.
    e.enemy->Kill(Enemy::KillType::Punch, Vec3(0), Vec3(0, 0, 4), 0);
    FinishDeath();
    // The push is 50 * (1 - distance / 2), held at zero from 2 units on. At 0.5 units that is
    // 37.5, at 1.5 units 12.5; at 3 units the bare formula would give -25 and pull the part in.
    // With 1 kg parts the impulse equals the speed.
    const float expected[] = {50 * 0.75f, 50 * 0.25f, 0, 0};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(e.parts[i]->Velocity().z, expected[i], 1e-3f) << "part " << i;
    EXPECT_EQ(e.parts[2]->Velocity(), Vec3(0.0f));

    // At 0.1 units the fade alone would still leave 47.5, so the zero velocity must come from the
    // zero direction. Normalising such a vector blindly would give NaN, which fails the equality
    // as well.
    BareEnemy& zero = Bare({{0.1f, 0, 0}});
    Join(zero);
    zero.enemy->Kill(Enemy::KillType::Punch, Vec3(0), Vec3(0.0f), 0);
    FinishDeath();
    EXPECT_EQ(zero.parts[0]->Velocity(), Vec3(0.0f));
    EXPECT_EQ(zero.parts[0]->Constraints(), RigidbodyConstraints::None) << "the parts are freed all the same";
}

TEST_F(EnemyKill, PowerPullsTowardsTheHitAndExplosionPushesAway) {
    BareEnemy& e = Bare({{1, 0, 0}});
    StartLevel();
    // The push runs from the hit towards the part, here +x, and the negative strength turns it
    // round: 1 * -8 = -8.
    e.enemy->Kill(Enemy::KillType::Power, Vec3(0), Vec3(0), -8.0f);
    FinishDeath();
    EXPECT_NEAR(e.parts[0]->Velocity().x, -8.0f, 1e-3f);
    BareEnemy& blast = Bare({{0, 2, 0}});
    Join(blast);
    // The part is 2 units away, where a punch has faded to nothing, yet it gets the full 5: the
    // explosion does not share that fade.
    blast.enemy->Kill(Enemy::KillType::Explosion, Vec3(0), Vec3(0), 5.0f);
    FinishDeath();
    EXPECT_NEAR(blast.parts[0]->Velocity().y, 5.0f, 1e-3f);
}

TEST_F(EnemyKill, DeathSequenceStepByStep) {
    BareEnemy& e = Bare();
    StartLevel();
    EXPECT_EQ(e.parts[0]->node()->Layer(), Layers::RagDoll);
    EXPECT_EQ(e.enemy->node()->Layer(), Layers::EnemyCollider);
    e.enemy->Kill(Enemy::KillType::Power, Vec3(0), Vec3(0), 0);
    // These changes happen inside Kill itself, before any physics step, so the dying enemy stops
    // colliding as a capsule at once.
    EXPECT_FALSE(e.enemy->collider->Enabled());
    EXPECT_TRUE(e.enemy->rigidBody->IsKinematic());
    EXPECT_FALSE(e.enemy->look);
    EXPECT_EQ(e.parts[0]->node()->Layer(), Layers::RagDoll) << "the layer changes one step later";
    Steps(1);
    EXPECT_EQ(e.parts[0]->node()->Layer(), Layers::DeadRagDoll);
    EXPECT_EQ(kills, 0) << "counted only at the end";
    // One step is already spent, so this runs past the end of the sequence; the extra step must
    // not count the kill again.
    FinishDeath();
    EXPECT_EQ(kills, 1);
    EXPECT_TRUE(enemies->IsAllKilled());
}

TEST_F(EnemyKill, KillIsCountedOnceWhicheverPathComesFirst) {
    BareEnemy& a = Bare();
    StartLevel();
    a.enemy->Kill(Enemy::KillType::Power, Vec3(0), Vec3(0), 0);
    a.enemy->SetDead(false);  // during the death sequence: killed already set
    FinishDeath();
    EXPECT_EQ(kills, 1);

    BareEnemy& b = Bare();
    Join(b);
    // The first enemy's kill is in the counter, so it is cleared to leave only the second enemy's.
    kills = 0;
    b.enemy->SetDead(false);
    EXPECT_EQ(kills, 1) << "SetDead counts at once";
    // Kill after SetDead may still run its sequence, but its end must not add to the count.
    b.enemy->Kill(Enemy::KillType::Power, Vec3(0), Vec3(0), 0);
    FinishDeath();
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(b.parts[0]->node()->Layer(), Layers::DeadRagDoll);
}

TEST_F(EnemyKill, GrabThenThrowThenSetDead) {
    BareEnemy& e = Bare({{0, 1, 0}, {0, 2, 0}});
    StartLevel();
    e.enemy->SetGrabbed();
    EXPECT_EQ(e.enemy->GetThrowableState(), ThrowableState::Grabbed);
    EXPECT_TRUE(e.enemy->isGrabbed);
    EXPECT_FALSE(e.enemy->killed) << "a held enemy is limp but alive";
    // The grabbed layer is checked after one step, not straight after SetGrabbed.
    Steps(1);
    EXPECT_EQ(e.parts[0]->node()->Layer(), Layers::Grabbed);
    EXPECT_EQ(kills, 0);

    // The direction is 10 long and the strength 3: the part ends at 3 units per second, not 30.
    e.enemy->Throw(Vec3(0, 1, 0), Vec3(0, 0, 10), 3.0f);
    EXPECT_EQ(e.enemy->GetThrowableState(), ThrowableState::Thrown);
    EXPECT_FALSE(e.enemy->isGrabbed);
    e.enemy->SetDead(false);
    EXPECT_EQ(kills, 1);
    // No step has run since SetDead, so it changes the part layers immediately, while Kill leaves
    // them for the next step.
    EXPECT_EQ(e.parts[1]->node()->Layer(), Layers::DeadRagDoll);
    Steps(1);
    EXPECT_NEAR(e.parts[0]->Velocity().z, 3.0f, 1e-3f) << "the impulse along the normalised direction";
}

TEST_F(EnemyKill, ImpactInteractionPlaysOnceAndNeverForARecolouredEnemy) {
    BareEnemy& e = Bare();
    e.enemy->bodyMaterial.Set(std::make_shared<Material>("Enemy"));
    StartLevel();
    Node* floor = world->CreateNode("Floor");
    auto* detection = e.parts[0]->node()->GetComponent<EnemyImpactDetection>();
    ASSERT_NE(detection, nullptr) << "Init adds a watcher to every body";
    EXPECT_FLOAT_EQ(detection->threshold, 15.0f);

    detection->OnCollisionEnter(HitAt(Vec3(0), 30.0f, floor));
    EXPECT_EQ(Effects("HitEffect_Ground_Big"), 0) << "only a thrown enemy lands heavily";
    // The state is set by hand, not through Throw, so no body flies off and the made-up hits are
    // the only contacts that matter.
    e.enemy->throwableState = ThrowableState::Thrown;
    detection->OnCollisionEnter(HitAt(Vec3(0), 15.0f, e.enemy->node()));
    EXPECT_EQ(Effects("HitEffect_Ground_Big"), 0) << "hitting an enemy does not count";
    detection->OnCollisionEnter(HitAt(Vec3(0), 14.9f, floor));
    EXPECT_EQ(Effects("HitEffect_Ground_Big"), 0);
    // This limit is inclusive, unlike the strict one for killing: 14.9 does nothing and 15.0 plays
    // the effect.
    detection->OnCollisionEnter(HitAt(Vec3(0), 15.0f, floor));
    EXPECT_EQ(ActiveEffects("HitEffect_Ground_Big"), 1) << "exactly the threshold passes";
    detection->OnCollisionEnter(HitAt(Vec3(0), 40.0f, floor));
    EXPECT_EQ(Effects("HitEffect_Ground_Big"), 1) << "once per enemy";
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
    Steps(8);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(ActiveEffects("JustCameraShake"), 1);

    BareEnemy& red = Bare();
    red.enemy->bodyMaterial.Set(std::make_shared<Material>("Enemy_Red"));
    Join(red);
    red.enemy->throwableState = ThrowableState::Thrown;
    // Calling the enemy directly bypasses the watcher and its threshold, so the refusal is the
    // enemy's own decision.
    red.enemy->PlayImpactInteraction(Vec3(0));
    EXPECT_FALSE(red.enemy->isAlreadyPlayedImpactInteraction);
}

TEST_F(EnemyKill, NearestActiveGrabPoint) {
    BareEnemy& e = Bare();
    std::vector<GrabPoint*> points;
    // From height 0.9 the distances are 0.1, 2.1 and 0.1: the first and third points tie, and the
    // second is the one a wrong search would have to prefer.
    for (float y : {1.0f, 3.0f, 1.0f}) {
        Node* n = world->CreateNode("Grab", e.enemy->node());
        n->SetPosition(Vec3(0, y, 0));
        points.push_back(n->AddComponent<GrabPoint>());
        e.enemy->grabPointList.emplace_back(points.back());
    }
    EXPECT_EQ(e.enemy->GetNearestGrabPoint(Vec3(0, 0.9f, 0)), points[0]) << "ties go to the earlier";
    points[0]->node()->SetActive(false);
    EXPECT_EQ(e.enemy->GetNearestGrabPoint(Vec3(0, 0.9f, 0)), points[2]);
    points[2]->node()->SetActive(false);
    points[1]->node()->SetActive(false);
    // With each point switched off the search has no candidate and returns null, which callers
    // must expect.
    EXPECT_EQ(e.enemy->GetNearestGrabPoint(Vec3(0)), nullptr);
}
