// The gun the hand picks up: how fast it fires, how many cases it leaves, how it comes back after
// a throw, and its bullet.
#include <gtest/gtest.h>

#include "engine/physics/collision.h"
#include "game/gimmicks/explosive.h"
#include "game/levelscripts/weapon_gatling.h"
#include "game/player/hand.h"
#include "game/player/player.h"
#include "game/player/throwable_object.h"
#include "tests/game/enemies/enemy_test_world.h"

namespace {
/// A template of one node with a weightless body of `mass`, for shots and shells.
AssetRef<Template> Pellet(World& w, const char* name, float mass) {
    // The node serves only as the pattern for the template and is destroyed at once, so it is
    // never counted as a shot or a case.
    Node* n = w.CreateNode(name);
    Rigidbody* body = n->AddComponent<Rigidbody>();
    body->SetMass(mass);
    body->SetUseGravity(false);
    n->AddComponent<SphereCollider>()->SetRadius(0.01f);
    AssetRef<Template> t(Template::FromNode(*n));
    w.DestroyImmediate(n);
    return t;
}

// Nodes already marked for destruction are skipped, since they can still be in the child list
// until their removal is carried out.
int ChildrenNamed(const Node& parent, const std::string& name) {
    int n = 0;
    for (const auto& child : parent.Children()) n += child->Name() == name && !child->IsDestroying();
    return n;
}
}  // namespace

// The script sits on the gun node, while the grip below it carries the body, the collider and the
// throwable. After a throw the two part: the gun node returns to its stand while the grip flies
// on.
class GatlingTest : public EnemyTestWorld {
protected:
    void SetUp() override {
        EnemyTestWorld::SetUp();
        Physics::SetGravity(Vec3(0.0f));
        Node* rig = world->CreateNode("Player", level->node());
        player = rig->AddComponent<Player>();
        Node* handNode = world->CreateNode("Hand", rig);
        hand = handNode->AddComponent<Hand>();
        Node* palm = world->CreateNode("Body", handNode);
        palm->SetPosition(Vec3(0, 2, -2));
        hand->rigidbody = palm->AddComponent<Rigidbody>();
        // Kinematic, so the carried gun does not push the hand about.
        hand->rigidbody->SetIsKinematic(true);
        player->hand = hand;
        // The player, the hand and the gun's points are all set before the level starts.
        level->player = player;

        stand = world->CreateNode("Stand", level->node());
        Node* gunNode = world->CreateNode("Gun", stand);
        // Away from the stand's origin, so a gun that comes back to its resting place can be told
        // from one reset to zero.
        gunNode->SetLocalPosition(Vec3(1, 1, 3));
        gun = gunNode->AddComponent<Gatling>();
        Node* grip = world->CreateNode("Grip", gunNode);
        Rigidbody* body = grip->AddComponent<Rigidbody>();
        // These are the resting constraints that the throw test expects to find again after the
        // reset.
        body->SetConstraints(RigidbodyConstraints::FreezeRotation);
        grip->AddComponent<BoxCollider>();
        throwable = grip->AddComponent<ThrowableObject>();
        throwable->rigidbody = body;
        throwable->rigidbodyList.emplace_back(body);
        throwable->gravity = 0;
        gun->throwable = throwable;
        gun->muzzle = world->CreateNode("Muzzle", grip);
        gun->bulletSpawnPoint = world->CreateNode("BulletSpawn", grip);
        gun->emptyBulletSpawnPoint = world->CreateNode("CaseSpawn", grip);
        gun->emptyBulletDirectionPoint = world->CreateNode("CaseDirection", grip);
        gun->bulletSpawnPoint->SetLocalPosition(Vec3(0, 0, 1));
        gun->emptyBulletSpawnPoint->SetLocalPosition(Vec3(0, -1, 0));
        // At the same height as the case spawn and one unit to its side, so the line from one to
        // the other runs along +x.
        gun->emptyBulletDirectionPoint->SetLocalPosition(Vec3(1, -1, 0));
        gun->bulletPrefab = Pellet(*world, "Bullet", 0.5f);
        gun->emptyBulletPrefab = Pellet(*world, "Case", 0.1f);
        StartLevel();
        Steps(2);
    }

    Player* player = nullptr;
    Hand* hand = nullptr;
    Node* stand = nullptr;
    Gatling* gun = nullptr;
    ThrowableObject* throwable = nullptr;
};

TEST_F(GatlingTest, FiresEveryIntervalWhileHeldAndKeepsOnlyTheNewestCases) {
    gun->emptyBulletCount = 4;
    // 0.5 s would be time for five shots if the gun did not wait to be held.
    Steps(25);
    EXPECT_EQ(ChildrenNamed(*player->node(), "Bullet"), 0) << "a gun on its stand is silent";

    // The state is set directly in place of a real grab, and the gun takes it up in the next step.
    throwable->throwableState = ThrowableState::Grabbed;
    Steps(1);
    EXPECT_TRUE(gun->Held());
    EXPECT_EQ(gun->node()->Parent(), hand->rigidbody->node()) << "carried by the hand";
    EXPECT_FALSE(throwable->node()->GetComponent<Collider>()->Enabled()) << "the held gun blocks no shot";
    Steps(50);
    EXPECT_EQ(ChildrenNamed(*player->node(), "Bullet"), 10) << "one shot per 0.1 s for a second";
    // Ten shots leave ten cases, of which the limit of 4 keeps the newest.
    ASSERT_EQ(gun->Cases().size(), 4u);
    EXPECT_EQ(ChildrenNamed(*player->node(), "Case"), 4) << "the oldest cases are gone";

    // Each shot leaves along the spawn point's forward axis: 1000 N for one 0.02 s step on 0.5 kg.
    Node* bullet = nullptr;
    // Children stay in the order they were added, so the last match is the newest bullet.
    for (const auto& child : player->node()->Children())
        if (child->Name() == "Bullet") bullet = child.get();
    ASSERT_NE(bullet, nullptr);
    const Vec3 v = bullet->GetComponent<Rigidbody>()->Velocity();
    const Vec3 forward = gun->bulletSpawnPoint->Forward();
    // 1000 N for 0.02 s is an impulse of 20, and on 0.5 kg that makes 40 units per second.
    EXPECT_NEAR(Math::Dot(v, forward), 40.0f, 0.5f);
    // What remains once the forward part is taken away is sideways speed, which must be close to
    // zero.
    EXPECT_NEAR(Math::Length(v - forward * Math::Dot(v, forward)), 0.0f, 0.05f);
}

TEST_F(GatlingTest, AThrownGunIsBackOnItsStandAfterTheResetTime) {
    // Kept before the grab, because being carried changes the gun's parent and with it the local
    // position.
    const Vec3 restPosition = gun->node()->LocalPosition();
    throwable->throwableState = ThrowableState::Grabbed;
    Steps(10);
    throwable->Throw(throwable->node()->Position(), Vec3(0, 0, 1), 5);
    Steps(1);
    EXPECT_FALSE(gun->Held());
    EXPECT_EQ(gun->node()->Parent(), stand) << "let go of at once";
    EXPECT_TRUE(throwable->node()->GetComponent<Collider>()->Enabled());
    // The shots fired while the gun was held are the baseline for the two counts that follow.
    const int shots = ChildrenNamed(*player->node(), "Bullet");
    Steps(80);
    EXPECT_EQ(ChildrenNamed(*player->node(), "Bullet"), shots) << "a thrown gun does not fire";
    EXPECT_EQ(throwable->GetThrowableState(), ThrowableState::Thrown) << "still flying at 1.6 s";
    EXPECT_GT(Math::Length(throwable->node()->Position() - gun->node()->Position()), 1.0f);

    // The throw is now 102 steps old, 2.04 s. At 81 steps the gun was still flying, so the reset
    // falls between those two checks.
    Steps(21);
    EXPECT_EQ(throwable->GetThrowableState(), ThrowableState::Idle);
    EXPECT_EQ(throwable->node()->Layer(), 2);
    EXPECT_NEAR(Math::Length(gun->node()->LocalPosition() - restPosition), 0.0f, 1e-4f);
    EXPECT_NEAR(Math::Length(throwable->node()->LocalPosition()), 0.0f, 1e-4f);
    // A quaternion and its negative describe the same rotation, so the size of the dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(throwable->node()->LocalRotation(), Math::Euler(-90, 0, 0))), 1.0f, 1e-5f);
    Rigidbody* body = throwable->GetRigidbody();
    EXPECT_EQ(body->Constraints(), RigidbodyConstraints::FreezeRotation) << "back to its resting constraints";
    EXPECT_NEAR(Math::Length(body->Velocity()), 0.0f, 1e-4f);

    throwable->throwableState = ThrowableState::Grabbed;
    // 0.12 s is a little more than one interval, so exactly one new shot is due.
    Steps(6);
    EXPECT_EQ(ChildrenNamed(*player->node(), "Bullet"), shots + 1) << "picked up again, it fires again";
}

TEST_F(GatlingTest, BulletBlowsUpOnItsFirstHitOrVanishesOnItsOwn) {
    Node* shot = world->CreateNode("Shot", level->node());
    shot->AddComponent<Rigidbody>();
    Explosive* explosive = shot->AddComponent<Explosive>();
    Node* blast = world->CreateNode("Blast", shot);
    // The blast starts switched off, so finding it active later shows that the hit set it off.
    blast->SetActive(false);
    explosive->explosion = blast;
    GatlingBullet* bullet = shot->AddComponent<GatlingBullet>();
    bullet->explosive = explosive;
    Node* stray = world->CreateNode("Stray", level->node());
    // The stray bullet is never hit, so only its lifetime can remove it.
    stray->AddComponent<GatlingBullet>()->destroyTime = 0.5f;
    Steps(1);

    Collision hit;
    bullet->OnCollisionEnter(hit);
    // The bullet is still there after the first hit, as its removal waits for the next step, and a
    // second contact in the same step must do no harm.
    bullet->OnCollisionEnter(hit);
    EXPECT_TRUE(blast->ActiveSelf());
    EXPECT_EQ(blast->Parent(), level->node()) << "the blast outlives the bullet";
    Steps(1);
    EXPECT_EQ(level->node()->Find("Shot"), nullptr);
    EXPECT_NE(level->node()->Find("Stray"), nullptr);
    // 27 steps in all make 0.54 s, just past the stray's 0.5 s.
    Steps(25);
    EXPECT_EQ(level->node()->Find("Stray"), nullptr);
}
