// The enemy container, the glance, and the components around enemies.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/physics/collision.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "game/enemies/ab_test_hit_reaction.h"
#include "game/enemies/collision_event_handlers_broadcast.h"
#include "game/enemies/dead_listener.h"
#include "game/enemies/enemy_aliving_particle_controller.h"
#include "game/enemies/enemy_transform_synchronizer.h"
#include "game/enemies/eye_material_replacer.h"
#include "game/enemies/plane_covering_enemy.h"
#include "game/flow/manual_coroutine.h"
#include "game/progress/ab_test_material_changer.h"
#include "game/progress/color_ratio_ab_controller.h"
#include "game/progress/user_data.h"
#include "tests/game/enemies/enemy_test_world.h"
#include "tests/services/temp_data_dir.h"

// Covers what surrounds an enemy: the container that counts deaths and makes the others glance,
// and the components that react to an enemy's state or copy its shape. The tests spawn template
// enemies, attach the component under test, start the level and step the world until the reaction
// is due. Where a component needs its fields from the outset, its node is kept inactive until they
// are set. Several checks come in pairs, one before and one after the event, to show that the
// event caused the change.
class EnemySupport : public EnemyTestWorld {};

TEST_F(EnemySupport, ParentCountsInactiveEnemiesAndMakesTheLivingGlance) {
    Enemy* a = SpawnEnemy(Vec3(-2, 0, 0), "A");
    Enemy* b = SpawnEnemy(Vec3(0, 0, 0), "B");
    Enemy* hidden = SpawnEnemy(Vec3(2, 0, 0), "Hidden");
    // Switched off before StartLevel, so this enemy has to be found and initialised while
    // inactive.
    hidden->node()->SetActive(false);
    StartLevel();
    ASSERT_EQ(enemies->enemies.size(), 3u);
    EXPECT_TRUE(hidden->Initialized()) << "inactive enemies are initialised as well";
    EXPECT_FALSE(enemies->IsAllKilled()) << "false until the first kill";

    a->Kill(Enemy::KillType::Power, Vec3(0), Vec3(0), 0);
    // coForceLookAt holds the running glance and is null when there is none. The dying enemy gets
    // none, while the inactive one does.
    EXPECT_NE(b->coForceLookAt, nullptr) << "the living glance at the hit enemy";
    EXPECT_EQ(a->coForceLookAt, nullptr);
    EXPECT_NE(hidden->coForceLookAt, nullptr);
    // Lets the first enemy's death sequence reach its end, where the kill is counted; SetDead
    // below counts without waiting.
    Steps(6);
    b->SetDead(true);
    EXPECT_EQ(kills, 2);
    EXPECT_FALSE(enemies->IsAllKilled()) << "the inactive enemy still lives";

    enemies->EnemyHit(hidden);
    EXPECT_EQ(a->coForceLookAt, nullptr) << "the dead never glance";
    // No step follows: the count must rise inside Kill here, unlike for an active enemy, whose
    // sequence has to run first.
    hidden->Kill(Enemy::KillType::Punch, Vec3(0), Vec3(0), 0);
    EXPECT_EQ(kills, 3) << "an inactive enemy's death is final at once";
    EXPECT_TRUE(enemies->IsAllKilled());
}

TEST_F(EnemySupport, GlanceShrinksTheEyesThenTurnsBackAndCanBeCancelled) {
    Enemy* looker = SpawnEnemy(Vec3(0), "Looker");
    Enemy* other = SpawnEnemy(Vec3(3, 0, 0), "Other");
    StartLevel();
    Steps(2);
    looker->ForceLookAt(other->node());
    Steps(3);
    EXPECT_EQ(looker->eyes[0]->node()->LocalScale(), Vec3(0.45f));
    // The glance aims 2 units above the other enemy's origin, so at its upper body and not its
    // feet.
    const Vec3 target = other->node()->Position() + Vec3(0, 2, 0) - looker->head->Position();
    EXPECT_GT(Math::Dot(looker->head->Forward(), Math::Normalized(target)), 0.99f);
    Steps(30);  // 0.3 s hold, 0.1 s turn back
    EXPECT_EQ(looker->coForceLookAt, nullptr) << "the glance clears itself";
    EXPECT_EQ(looker->eyes[0]->node()->LocalScale(), looker->eyeScale);

    // Starts a second glance so that there is one to cancel; the null below would prove nothing
    // otherwise.
    looker->ForceLookAt(other->node());
    looker->SetLookWhenOtherDead(false);
    looker->ForceLookAt(other->node());
    EXPECT_EQ(looker->coForceLookAt, nullptr) << "with glances off, a running one is cancelled";
}

TEST_F(EnemySupport, EyesShowTheDeadMaterialOnlyDuringTheDeathSequence) {
    Enemy* enemy = SpawnEnemy(Vec3(0));
    Node* eye = enemy->eyes[0]->node();
    auto* replacer = eye->AddComponent<EyeMaterialReplacer>();
    replacer->defaultMaterial.Set(std::make_shared<Material>("Open"));
    replacer->deadMaterial.Set(std::make_shared<Material>("Cross"));
    replacer->enemy = enemy;
    // Called once the materials and the enemy are in place, as it works from all three.
    replacer->ReplaceMaterial();
    auto* hider = world->CreateNode("Sweat", enemy->node())->AddComponent<EnemyAlivingParticleController>();
    StartLevel();
    Steps(1);
    EXPECT_EQ(enemy->eyes[0]->sharedMaterial()->name, "Open");
    EXPECT_EQ(hider->_enemy.Get(), enemy) << "found above it";
    enemy->Kill(Enemy::KillType::Power, Vec3(0), Vec3(0), 0);
    Steps(1);
    EXPECT_EQ(enemy->eyes[0]->sharedMaterial()->name, "Cross");
    EXPECT_FALSE(hider->node()->ActiveSelf());
    // Runs past the end of the death sequence. The enemy is still killed but now disabled, and the
    // open eyes return, so being killed is not enough to select the dead material.
    Steps(5);
    EXPECT_EQ(enemy->eyes[0]->sharedMaterial()->name, "Open") << "the enemy is disabled at the end";
}

TEST_F(EnemySupport, DeadListenerMovesOnceAndRestoresTheBodyAfterTheMove) {
    Enemy* enemy = SpawnEnemy(Vec3(0));
    Node* door = world->CreateNode("Door");
    door->SetPosition(Vec3(5, 0, 0));
    Rigidbody* body = door->AddComponent<Rigidbody>();
    // Without gravity the door stays put until the listener moves it, so its final height is due
    // to the move alone.
    body->SetUseGravity(false);
    door->AddComponent<BoxCollider>();
    auto* listener = door->AddComponent<DeadListener>();
    listener->_target = enemy;
    listener->_moveSettings.push_back({Vec3(0, 2, 0), 0.2f, Ease::Linear, true, 0.1f});
    StartLevel();
    Steps(3);
    // Shows that the body was dynamic to begin with; the kinematic state seen after the death is
    // therefore the listener's doing.
    EXPECT_FALSE(body->IsKinematic());
    enemy->SetDead(true);
    Steps(1);
    EXPECT_FALSE(listener->Enabled()) << "fires once";
    EXPECT_TRUE(body->IsKinematic());
    // Still within the move: handing the body back to physics this early would let both drive the
    // door.
    Steps(10);
    EXPECT_TRUE(body->IsKinematic()) << "kinematic until its move has ended";
    Steps(15);
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_NEAR(door->Position().y, 2.0f, 1e-3f);
}

TEST_F(EnemySupport, SynchronizedCopyFollowsByNameAndLosesItsPhysics) {
    Enemy* enemy = SpawnEnemy(Vec3(0));
    // Made from the same template as the source, so the bone names match, which is what the
    // copying relies on.
    Node* copy = Instantiate(*world, "Prefabs/Enemy");
    copy->SetName("Copy");
    Node* stranger = world->CreateNode("Stranger", copy);
    // A name that the source lacks, with a position it could hardly get by accident, shows that
    // unmatched nodes are left alone.
    stranger->SetLocalPosition(Vec3(9, 9, 9));
    // The copy only shows the pose: its own enemy and animation stay off.
    copy->GetComponent<Enemy>()->SetEnabled(false);
    copy->GetComponent<Animator>()->SetEnabled(false);
    Node* syncNode = world->CreateNode("Sync");
    // Inactive while the two fields are filled in, so the component first becomes active with both
    // set.
    syncNode->SetActive(false);
    auto* sync = syncNode->AddComponent<EnemyTransformSynchronizer>();
    sync->targetEnemy = enemy;
    sync->ownEnemy = copy;
    syncNode->SetActive(true);
    StartLevel();
    Steps(8);
    enemy->StopAnimation();  // the copy follows one frame late: hold the source still to compare
    Steps(2);
    // Passing true includes inactive nodes. Bodies left on the copy would fight the pose written
    // to it, and colliders could push the real enemy.
    EXPECT_TRUE(copy->GetComponentsInChildren<Rigidbody>(true).empty());
    EXPECT_TRUE(copy->GetComponentsInChildren<Collider>(true).empty());
    Node* leg = enemy->node()->Find("Hips/LeftUpperLeg");
    Node* copyLeg = copy->Find("Hips/LeftUpperLeg");
    EXPECT_LT(Math::Angle(leg->LocalRotation(), copyLeg->LocalRotation()), 0.01f);
    EXPECT_EQ(stranger->LocalPosition(), Vec3(9, 9, 9)) << "no namesake in the source: keeps its pose";
}

TEST_F(EnemySupport, BroadcastForwardsContactsToSubscribers) {
    Node* n = world->CreateNode("Pad");
    n->AddComponent<BoxCollider>();
    auto* broadcast = n->AddComponent<CollisionEventHandlersBroadcast>();
    EXPECT_EQ(broadcast->TargetCollider(), n->GetComponent<Collider>());
    int entered = 0;
    // Adds 1 only if the collider handed over is the pad's own, so the counter checks the argument
    // as well as the call.
    broadcast->OnCollisionEnterHandler.Add(
        [&](const Collision&, Collider* self) { entered += self == broadcast->TargetCollider(); });
    Node* ball = world->CreateNode("Ball");
    ball->SetPosition(Vec3(0, 1.5f, 0));
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<SphereCollider>();
    Steps(40);
    // The ball goes on touching the pad after landing, but only the first contact is an enter
    // event.
    EXPECT_EQ(entered, 1);
}

TEST_F(EnemySupport, CoveringBoxWrapsTheEnemyBounds) {
    Enemy* enemy = SpawnEnemy(Vec3(0));
    enemy->isFreePose = true;  // a still body, so the bounds read now are those the box used
    // A head following the camera would change the bounds between the moment the box is built and
    // the moment they are read.
    enemy->look = false;
    Node* cover = world->CreateNode("Cover");
    cover->SetActive(false);
    cover->AddComponent<MeshFilter>();
    cover->AddComponent<MeshRenderer>();
    auto* covering = cover->AddComponent<PlaneCoveringEnemy>();
    covering->targetEnemy = enemy;
    // Stretches the box along x only: a half width of 0.5 becomes 1.0, while height and depth keep
    // the enemy's own bounds.
    covering->boundsExpander = Vec3(2, 1, 1);
    cover->SetActive(true);
    StartLevel();
    Steps(1);
    const Bounds b = enemy->mesh->WorldBounds();
    // Vertices 0 and 7 are opposite corners, differing in sign on all three axes, so together they
    // fix the size and centre of the box.
    EXPECT_EQ(covering->mesh->positions[0], b.center + Vec3(-2 * b.extents.x, b.extents.y, -b.extents.z));
    EXPECT_EQ(covering->mesh->positions[7], b.center + Vec3(2 * b.extents.x, -b.extents.y, b.extents.z));
    // Six faces of two triangles with three indices each make 36.
    EXPECT_EQ(covering->mesh->submeshes[0].size(), 36u);
}

TEST_F(EnemySupport, GradualColourKeepsTheFloorOfShareTimesMarkedEnemies) {
    TempDataDir data;
    UserData user;
    user.level = 10;
    // Saved into the temporary directory, so the level of 10 used for the ratio comes from here
    // and not from a real save.
    user.Save();
    for (int i = 0; i < 7; ++i) SpawnEnemy(Vec3(float(i) * 1.5f, 0, 0), "E" + std::to_string(i));
    // Set before StartLevel, because Init reads the variant when it picks the enemy's colour.
    AbTests::Color = ColorTest::Gradually_Ori;
    StartLevel();
    auto* controller = world->CreateNode("Ratio")->AddComponent<ColorRatioABController>();
    controller->finishLevelIndex = 50;
    // The curve rises from 0 to 1 over the first half, so its value is twice the progress: 0.2
    // gives 0.4. Of 7 enemies that is 2.8, rounded down to 2.
    controller->colorRatioCurve = AnimationCurve::Linear(0, 0, 0.5f, 1);  // 10 / 50 = 0.2 -> 0.4
    controller->SetUp(*level);
    Steps(1);
    int coloured = 0;
    for (const Ref<Enemy>& e : enemies->enemies) {
        const bool marked = e->node()->GetComponent<ABTestHitReaction>() != nullptr;
        coloured += marked;
        // The two marker components must come and go together; an enemy with just one of them
        // would be half reverted.
        EXPECT_EQ(marked, e->node()->GetComponent<ABTestMaterialChanger>() != nullptr);
        if (!marked) {
            EXPECT_EQ(e->mesh->sharedMaterial()->name, "Enemy") << "reverted to the standard look";
        }
    }
    EXPECT_EQ(coloured, 2) << "floor(0.4 * 7)";
    EXPECT_EQ(log.Count(LogLevel::Info, "ShuffledEnemies: 7"), 1);
    // The variant is static, so it is put back for the tests that follow.
    AbTests::Color = ColorTest::Original;
}
