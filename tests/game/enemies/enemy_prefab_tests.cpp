// The real enemy template: set-up, animation, ragdoll death, grab and throw, colour lottery.
#include <gtest/gtest.h>

#include <map>

#include "engine/anim/animator.h"
#include "engine/anim/animator_override_controller.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "game/player/grab_point.h"
#include "tests/game/enemies/enemy_test_world.h"

// Runs the full enemy template through physics and animation and judges the outcome with
// tolerances, since a simulated ragdoll gives no exact figures. SpawnEnemy leaves the enemy
// uninitialised; StartLevel runs its Init, so fields such as animationName and isFreePose have to
// be set between the two. Tests then grab, throw or kill the enemy and step the world until the
// layers, materials, effects and kill count have caught up.
class EnemyPrefab : public EnemyTestWorld {
protected:
    void SetUp() override {
        EnemyTestWorld::SetUp();
        // No colour set for this variant: every enemy keeps the standard look.
        AbTests::Color = ColorTest::Yellow65per;
    }
    static Node* Bone(Enemy* e, const char* path) { return e->node()->Find(path); }
    // Compares body positions, not the surfaces of their colliders, so a part may reach a little
    // lower than the result. Without bodies it returns 1e9.
    static float LowestPart(Enemy* e) {
        float y = 1e9f;
        for (const Ref<Rigidbody>& body : e->ragdollRigidbodies) y = std::min(y, body->Position().y);
        return y;
    }
};

TEST_F(EnemyPrefab, InitWiresLayersAnimationAndLook) {
    AddGround();
    Enemy* enemy = SpawnEnemy(Vec3(0));
    EXPECT_FALSE(enemy->Initialized());
    StartLevel();
    ASSERT_TRUE(enemy->Initialized());
    EXPECT_EQ(enemy->ragdollParts.size(), 11u);
    EXPECT_EQ(enemy->grabPointList.size(), 2u);
    EXPECT_EQ(enemy->eyes.size(), 2u);
    EXPECT_EQ(enemy->node()->Layer(), Layers::EnemyCollider);
    for (const Ref<Collider>& part : enemy->ragdollParts) EXPECT_EQ(part->node()->Layer(), Layers::RagDoll);
    EXPECT_EQ(enemy->eyeScale, Vec3(1.0f));

    // The cast gives null for a plain controller. The chosen animation sits in an override
    // controller, which swaps the clip in the slot named "Default".
    auto* controller =
        dynamic_cast<const AnimatorOverrideController*>(enemy->animator->RuntimeController().get());
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->Get("Default"), nullptr);
    EXPECT_EQ(controller->Get("Default")->Name(), "Walk");

    Node* leg = Bone(enemy, "Hips/LeftUpperLeg");
    // Taken before stepping, so the angle below measures what the animation did to the leg.
    const Quat before = leg->LocalRotation();
    Steps(12);
    EXPECT_GT(Math::Angle(before, leg->LocalRotation()), 5.0f) << "the walk swings the legs";
    EXPECT_NEAR(enemy->node()->Position().y, 0.0f, 0.05f) << "stands on its capsule";
    const Vec3 toCamera = Math::Normalized(Vec3(0, 2, -8) - enemy->head->Position());
    // A dot product of 0.99 allows an error of about 8 degrees.
    EXPECT_GT(Math::Dot(enemy->head->Forward(), toCamera), 0.99f) << "the head looks at the camera";
}

TEST_F(EnemyPrefab, MissingAnimationFallsBackToWalkAndSittingShrinksTheCapsule) {
    Enemy* lost = SpawnEnemy(Vec3(-2, 0, 0));
    // Has to be set before StartLevel, where Init looks the name up, logs the error and falls
    // back.
    lost->animationName = "Moonwalk";
    Enemy* seated = SpawnEnemy(Vec3(2, 0, 0));
    seated->animationName = "Sitting_Idle";
    StartLevel();
    EXPECT_EQ(log.Count(LogLevel::Error, "[Enemy.Init] animationName:Moonwalk が設定できません"), 1);
    auto* controller =
        dynamic_cast<const AnimatorOverrideController*>(lost->animator->RuntimeController().get());
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->Get("Default")->Name(), "Walk");

    auto* capsule = dynamic_cast<CapsuleCollider*>(seated->collider.Get());
    // StartLevel has already applied the sitting factor once: 1.86 * 0.5 = 0.93.
    EXPECT_FLOAT_EQ(capsule->Height(), 1.86f * 0.5f);
    EXPECT_EQ(capsule->Center(), Vec3(0, 0.6f, 0));
    // The factor multiplies the present height and not the original one, so a second call leaves
    // 0.465. Code that changes the animation repeatedly must reckon with this.
    seated->ChangeAnimation("Sitting_Idle");
    EXPECT_FLOAT_EQ(capsule->Height(), 1.86f * 0.25f) << "the factor applies again on every call";
}

TEST_F(EnemyPrefab, KilledEnemyCollapsesIntoARagdoll) {
    AddGround();
    Enemy* enemy = SpawnEnemy(Vec3(0));
    StartLevel();
    Steps(10);
    // The punch comes from just behind the body, at z = -0.4, and points along +z, which is why
    // the hips are later expected beyond z = 1.
    enemy->KillWithEffect(Enemy::KillType::Punch, Vec3(0, 1.2f, -0.4f), Vec3(0, 0, 1), 0);
    EXPECT_EQ(ActiveEffects("HitEffect_A"), 1);
    // The eyes shrink and the material changes within the call itself; no step has run yet.
    for (const Ref<Renderer>& eye : enemy->eyes) EXPECT_EQ(eye->node()->LocalScale(), Vec3(0.45f));
    EXPECT_EQ(enemy->mesh->sharedMaterial()->name, "EnemyDead") << "the dead flash";
    Steps(150);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(enemy->mesh->sharedMaterial()->name, "Enemy");
    EXPECT_EQ(enemy->animator, nullptr) << "destroyed by the death sequence";
    for (const Ref<Collider>& part : enemy->ragdollParts)
        EXPECT_EQ(part->node()->Layer(), Layers::DeadRagDoll);
    const float hips = Bone(enemy, "Hips")->Position().y;
    EXPECT_LT(hips, 0.45f) << "the body lies on the ground";
    // Leaves 0.1 for the slight sinking that contact solving permits.
    EXPECT_GT(LowestPart(enemy), -0.1f) << "and not through it";
    const Vec3 hipsAt = Bone(enemy, "Hips")->Position();
    EXPECT_GT(hipsAt.z, 1.0f) << "the punch threw it forward";
    for (const Ref<Rigidbody>& body : enemy->ragdollRigidbodies) {
        // Joints that gave way would let a part drift off, so each one must stay within 1.2 units
        // of the hips.
        EXPECT_LT(Math::Distance(body->Position(), hipsAt), 1.2f)
            << body->node()->Name() << " holds together";
        EXPECT_LT(Math::Length(body->Velocity()), 0.5f) << body->node()->Name() << " settles";
    }
}

TEST_F(EnemyPrefab, ThrownEnemyKillsAnother) {
    AddGround();
    Enemy* thrown = SpawnEnemy(Vec3(0), "Thrown");
    Enemy* target = SpawnEnemy(Vec3(0, 0, 7), "Target");
    StartLevel();
    Steps(10);
    thrown->SetGrabbed();
    Steps(2);
    // The slight upward share of the direction, 0.12 against 1, helps the body stay off the ground
    // over the 7 units to the target.
    thrown->Throw(Bone(thrown, "Hips/Spine/Chest")->Position(), Vec3(0, 0.12f, 1), 150);
    // Counts the thrown enemy at once, so the second kill further down can only be the target's.
    thrown->SetDead(false);
    EXPECT_EQ(kills, 1);
    int steps = 0;
    while (!target->killed && steps < 60) Steps(1), ++steps;
    EXPECT_TRUE(target->killed) << "a thrown enemy is a deadly missile";
    // The target is counted at the end of its death sequence, not at the moment of the hit, hence
    // the further steps.
    Steps(60);
    EXPECT_EQ(kills, 2);
    EXPECT_TRUE(enemies->IsAllKilled());
}

TEST_F(EnemyPrefab, EnemyThrownAtTheGroundLandsHeavilyOnce) {
    AddGround();
    Enemy* thrown = SpawnEnemy(Vec3(0, 3, 0));
    StartLevel();
    thrown->SetGrabbed();
    Steps(2);
    thrown->Throw(Bone(thrown, "Hips/Spine/Chest")->Position(), Vec3(0, -1, 0.3f), 150);
    // The enemy is dead before it lands, and the landing effect must play all the same.
    thrown->SetDead(false);
    Steps(30);
    EXPECT_TRUE(thrown->isAlreadyPlayedImpactInteraction) << "it slammed into the level";
    EXPECT_EQ(Effects("HitEffect_Ground_Big"), 1) << "one landing effect, however many parts hit";
    Steps(100);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(ActiveEffects("HitEffect_Ground_Big"), 0) << "the effect switched itself off";
}

TEST_F(EnemyPrefab, GrabRigsAreSimulatedFromTheCatchUntilTheDeadThrownEnemyLiesStill) {
    AddGround();
    Enemy* thrown = SpawnEnemy(Vec3(0));
    StartLevel();
    // Adds up booleans: 0 means no rig is simulated and 2 that both are.
    auto simulated = [&] {
        int n = 0;
        for (const Ref<GrabPoint>& point : thrown->grabPointList) n += point->Simulated();
        return n;
    };
    EXPECT_EQ(simulated(), 0) << "out until a hand catches it";
    thrown->SetGrabbed();
    Steps(2);
    EXPECT_EQ(simulated(), 2);
    thrown->Throw(Bone(thrown, "Hips/Spine/Chest")->Position(), Vec3(0, 0.3f, 1), 60);
    thrown->SetDead(false);  // the enemy's own callbacks stop here
    Steps(2);
    EXPECT_EQ(simulated(), 2) << "in flight";
    // The time until the parts lie still varies, so the loop polls, with 400 steps as its limit.
    int steps = 0;
    while (simulated() > 0 && steps < 400) Steps(1), ++steps;
    EXPECT_EQ(simulated(), 0) << "the rigs leave once their parts lie still";
}

TEST_F(EnemyPrefab, FreePoseFreezesEveryBody) {
    Enemy* enemy = SpawnEnemy(Vec3(0, 3, 0));
    // There is no ground in this test: an enemy that was not frozen would have fallen well below 3
    // after 20 steps.
    enemy->isFreePose = true;
    StartLevel();
    Steps(20);
    EXPECT_FALSE(enemy->animator->Enabled());
    EXPECT_EQ(enemy->rigidBody->Constraints(), RigidbodyConstraints::FreezeAll);
    EXPECT_NEAR(enemy->node()->Position().y, 3.0f, 1e-3f) << "frozen in the air, no extra gravity";
}

TEST_F(EnemyPrefab, ColourLotteryFollowsTheVariantWeights) {
    AbTests::NormalEnemyInteraction = "v036_default_off";
    Enemy* enemy = SpawnEnemy(Vec3(0));
    struct Case {
        ColorTest color;
        float standardShare;
        size_t colours;
    };
    for (const Case& c : {Case{ColorTest::Original, 0.6f, 5}, Case{ColorTest::LotsOfColors, 0.3f, 8}}) {
        AbTests::Color = c.color;
        std::map<std::string, int> drawn;
        // With 500 draws the share scatters by about 0.02 around its expected value, so the
        // tolerance of 0.07 is a little over three standard deviations.
        const int draws = 500;
        for (int i = 0; i < draws; ++i) {
            enemy->SetDefaultMaterial(false);
            // Running Init again on the same enemy draws a new colour, so a draw needs no new
            // enemy or level.
            enemy->Init(*level, *enemies);
            drawn[enemy->bodyMaterial->name] += 1;
            EXPECT_EQ(enemy->mesh->sharedMaterial(), enemy->bodyMaterial.Get());
        }
        // Every weighted colour has its pair, so only the first weight gives the standard look.
        EXPECT_NEAR(drawn["Enemy"] / float(draws), c.standardShare, 0.07f) << int(c.color);
        // Holds only if each colour of the variant came up at least once, and no other did.
        EXPECT_EQ(drawn.size(), c.colours) << int(c.color);
        // Position 0 means that the dead material's name starts with the body material's name, as
        // "EnemyDead" does with "Enemy".
        EXPECT_EQ(enemy->deadMaterial->name.find(enemy->bodyMaterial->name), 0u) << "pairs stay together";
    }
}
