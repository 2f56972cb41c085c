// Blades, worn props, panes of glass and the fire that sinks away.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/physics/collision.h"
#include "game/gimmicks/explosive.h"
#include "game/levelscripts/weapon_attach.h"
#include "game/levelscripts/weapon_blades.h"
#include "game/levelscripts/weapon_props.h"
#include "game/player/grab_point.h"
#include "game/player/throwable_object.h"
#include "tests/game/enemies/enemy_test_world.h"

// Drives level props through scripted hits and a counted number of steps, then reads back parents,
// velocities, log lines and active flags. Gravity is off for the whole group, so a speed or height
// seen in a test comes from the prop's own code. Collisions are not left to the physics: a test
// builds one by hand and passes it straight to the handler. Props are wired up before the first
// step, since their start-up work happens there, and timed effects are checked shortly before and
// after they are due.
class WeaponProps : public EnemyTestWorld {
protected:
    void SetUp() override {
        EnemyTestWorld::SetUp();
        Physics::SetGravity(Vec3(0.0f));
    }
    // Needs a live collider. The body is searched for upwards from the collider's node; a wall
    // without one is reported by its own node, with a null rigidbody.
    static Collision Hit(Collider* other, Vec3 point) {
        Collision c;
        c.collider = other;
        c.rigidbody = other->node()->GetComponentInParent<Rigidbody>();
        c.node = c.rigidbody ? c.rigidbody->node() : other->node();
        c.contacts.push_back(ContactPoint{point, Vec3(0, 0, -1), 0.0f, nullptr, other});
        return c;
    }
};

TEST_F(WeaponProps, KnifeSticksIntoTheEnemysGrabPointNearestTheHit) {
    Enemy* target = SpawnEnemy(Vec3(0, 0, 5));
    StartLevel();
    Steps(1);
    Node* knifeNode = world->CreateNode("Knife", level->node());
    knifeNode->SetPosition(Vec3(0, 1.5f, 4));
    Rigidbody* body = knifeNode->AddComponent<Rigidbody>();
    // A clear speed to lose: the zero velocity checked at the end shows that sticking stopped the
    // knife.
    body->SetVelocity(Vec3(0, 0, 20));
    knifeNode->AddComponent<BoxCollider>();
    ThrowableObject* throwable = knifeNode->AddComponent<ThrowableObject>();
    throwable->rigidbody = body;
    throwable->rigidbodyList.emplace_back(body);
    ThrowingKnife* knife = knifeNode->AddComponent<ThrowingKnife>();
    knife->throwable = throwable;
    knife->rigidbody = body;
    Steps(1);

    Collider* wall = world->CreateNode("Wall")->AddComponent<BoxCollider>();
    knife->OnCollisionEnter(Hit(wall, Vec3(0, 1.5f, 4.5f)));
    EXPECT_EQ(knifeNode->Parent(), level->node()) << "only an enemy holds a knife";

    // Asking from y = 3, high above the enemy, picks out its topmost grab point.
    const Vec3 headHeight = target->GetNearestGrabPoint(Vec3(0, 3, 5))->node()->Position();
    // The contact is 0.05 above and 0.2 in front of the grab point, so a knife left where it
    // touched would fail the zero local position below.
    knife->OnCollisionEnter(Hit(target->collider.Get(), headHeight + Vec3(0, 0.05f, -0.2f)));
    GrabPoint* head = target->GetNearestGrabPoint(headHeight);
    EXPECT_EQ(knifeNode->Parent(), head->node());
    EXPECT_NEAR(Math::Length(knifeNode->LocalPosition()), 0.0f, 1e-5f);
    EXPECT_EQ(body->Constraints(), RigidbodyConstraints::FreezeAll);
    EXPECT_NEAR(Math::Length(body->Velocity()), 0.0f, 1e-5f);
    // The log covers the whole test, so a count of one also shows that the wall hit wrote nothing.
    EXPECT_EQ(log.Count(LogLevel::Info, "OnTriggerHandler enemy"), 1);
}

TEST_F(WeaponProps, AttachReportsWhatIsMissingAndWearsThePropOnTheBone) {
    Node* rig = world->CreateNode("Rig");
    Animator* model = rig->AddComponent<Animator>();
    model->humanoid = true;
    Node* head = world->CreateNode("Head", rig);
    head->SetPosition(Vec3(0, 1.7f, 0));
    Node* hat = world->CreateNode("Hat");
    Node* sword = world->CreateNode("Sword");

    // The three cases run in turn in one world, and their components stay alive while the later
    // ones are stepped.
    struct Case {
        const char* what;
        bool hand;
        Animator* model;
        Node* object;
        const char* error;
    } cases[] = {
        {"no model", false, nullptr, hat, "ヒューマノイドモデルまたはオブジェクトがアサインされていません。"},
        {"no object", true, model, nullptr,
         "ヒューマノイドモデルまたはオブジェクトがアサインされていません。"},
        {"no hand bone", true, model, sword, "Handボーンが見つかりません。"},
    };
    for (const Case& c : cases) {
        Node* n = world->CreateNode(c.what);
        // The cast gives both branches a common pointer type, which the conditional needs.
        AttachToBone* attach = c.hand ? static_cast<AttachToBone*>(n->AddComponent<AttachToHand>())
                                      : n->AddComponent<AttachToHead>();
        attach->humanoidModel = c.model;
        attach->objectToAttach = c.object;
        // The first two cases share a message, so each is counted from where the last one left
        // off. Exactly one more also means that the earlier components do not report again.
        const int before = log.Count(LogLevel::Error, c.error);
        Steps(1);
        EXPECT_EQ(log.Count(LogLevel::Error, c.error), before + 1) << c.what;
    }
    EXPECT_EQ(sword->Parent(), nullptr);

    Node* bare = world->CreateNode("BareRig");
    AttachToHead* noHead = world->CreateNode("NoHead")->AddComponent<AttachToHead>();
    noHead->humanoidModel = bare->AddComponent<Animator>();
    noHead->humanoidModel->humanoid = true;
    noHead->objectToAttach = world->CreateNode("Cap");
    Steps(1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Headボーンが見つかりません。"), 1);

    AttachToHead* wear = world->CreateNode("Wear")->AddComponent<AttachToHead>();
    wear->humanoidModel = model;
    wear->objectToAttach = hat;
    wear->positionOffset = Vec3(0, 0.2f, 0);
    wear->rotationOffset = Vec3(0, 90, 0);
    Steps(1);
    EXPECT_EQ(hat->Parent(), head);
    // Bone height 1.7 plus offset 0.2 gives 1.9.
    EXPECT_NEAR(Math::Length(hat->Position() - Vec3(0, 1.9f, 0)), 0.0f, 1e-5f);
    // A quaternion and its negative are the same turn, hence the absolute value of the dot
    // product.
    EXPECT_NEAR(std::abs(glm::dot(hat->LocalRotation(), Math::Euler(0, 90, 0))), 1.0f, 1e-5f);
}

TEST_F(WeaponProps, BrokenGlassLetsItsShardsFlyTowardsTheCameraForThreeSeconds) {
    Node* room = world->CreateNode("Room", level->node());
    Node* pane = world->CreateNode("Pane", room);
    pane->SetPosition(Vec3(0, 1, 3));
    TVglass* glass = pane->AddComponent<TVglass>();
    std::vector<Node*> shards;
    for (int i = 0; i < 2; ++i) {
        Node* shard = world->CreateNode("Shard" + std::to_string(i), pane);
        shard->SetLocalPosition(Vec3(0.3f * i, 0, 0));
        // Half a kilogram turns the push of 8 into a speed of 8 / 0.5 = 16.
        shard->AddComponent<Rigidbody>()->SetMass(0.5f);
        shard->AddComponent<BoxCollider>()->SetSize(Vec3(0.1f));
        shard->SetActive(false);
        glass->debris.emplace_back(shard);
        shards.push_back(shard);
    }
    Steps(1);
    glass->GlassBroken();
    // Breaking twice must not push twice: a second push would make the speed 32.
    glass->GlassBroken();
    Steps(1);
    EXPECT_EQ(room->Find("Pane"), nullptr) << "the pane is gone";
    for (Node* shard : shards) {
        ASSERT_EQ(room->Find(shard->Name()), shard) << "the shards stay in the level";
        EXPECT_TRUE(shard->ActiveSelf());
        EXPECT_NEAR(shard->GetComponent<Rigidbody>()->Velocity().z, -16.0f, 1e-3f) << "one push of 8 N·s";
    }
    // That makes 149 steps since the break, just under three seconds; the two steps after it cross
    // the limit.
    Steps(148);
    EXPECT_EQ(room->ChildCount(), 2u);
    Steps(2);
    EXPECT_EQ(room->ChildCount(), 0u);
}

TEST_F(WeaponProps, FireFollowsItsBombAndSinksAway) {
    Node* bombNode = world->CreateNode("Bomb", level->node());
    Explosive* bomb = bombNode->AddComponent<Explosive>();
    Node* pit = world->CreateNode("Pit", level->node());
    pit->SetLocalPosition(Vec3(0, 1, 0));
    FireIgnition* fire = pit->AddComponent<FireIgnition>();
    fire->explosive = bomb;
    Node* flame = world->CreateNode("Flame", pit);
    flame->SetActive(false);
    fire->fireEffect = flame;
    Steps(5);
    EXPECT_FALSE(fire->Fired()) << "waits while its bomb is there and its flame out";

    bomb->Explosion();  // set off by something else: the bomb is gone
    Steps(2);
    EXPECT_TRUE(fire->Fired());
    EXPECT_TRUE(flame->ActiveSelf());
    Steps(24);
    // The fire sinks 10 units in about a second. From y = 1 it should be near -4 here, and the
    // tolerance leaves room for about one step either way.
    EXPECT_NEAR(pit->LocalPosition().y, 1 - 10 * 0.5f, 0.3f) << "halfway down after half a second";
    Steps(30);
    // The tight tolerance shows that it stops at exactly 1 - 10 = -9, even though more steps have
    // run than the descent takes.
    EXPECT_NEAR(pit->LocalPosition().y, -9.0f, 1e-3f);
    EXPECT_FALSE(pit->ActiveSelf());
}
