// The enemy train, the suction cup and its dispenser, the skewer and the crystal cluster.
#include <gtest/gtest.h>

#include "engine/anim/springy_bone.h"
#include "engine/physics/collision.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/fixed_joint.h"
#include "game/levelscripts/vehicle_crystals.h"
#include "game/levelscripts/vehicle_devices.h"
#include "game/levelscripts/vehicle_rubber_cup.h"
#include "game/player/hand.h"
#include "game/player/player.h"
#include "tests/game/enemies/enemy_test_world.h"

// Most tests here call the trigger and contact handlers themselves with colliders they build, then
// step the world for whatever is carried out later.
class VehicleAndCup : public EnemyTestWorld {
protected:
    void SetUp() override {
        EnemyTestWorld::SetUp();
        // With no gravity, bodies stay where a test puts them and the measured speeds come from
        // the devices alone.
        Physics::SetGravity(Vec3(0.0f));
    }
    Collider* Wall(const char* name, Vec3 at) {
        Node* n = world->CreateNode(name);
        n->SetPosition(at);
        return n->AddComponent<BoxCollider>();
    }
    static Collider* ColliderOf(Rigidbody* body) { return body->node()->GetComponent<Collider>(); }
    // Builds the contact a device would get from physics. The body is looked up from the
    // collider's node upwards, so a collider below its body's node still names that body.
    static Collision ContactWith(Collider* other, Vec3 point) {
        Collision c;
        c.collider = other;
        c.rigidbody = other->node()->GetComponentInParent<Rigidbody>();
        c.node = other->node();
        c.contacts.push_back(ContactPoint{point, Vec3(0, 1, 0), 0.0f, nullptr, other});
        return c;
    }
    /// A template of one empty node, for things that are only counted.
    static AssetRef<Template> Marker(World& w, const char* name) {
        // The source node is destroyed at once, so that only instances made from the template can
        // be counted in the world.
        Node* n = w.CreateNode(name);
        AssetRef<Template> t(Template::FromNode(*n));
        w.DestroyImmediate(n);
        return t;
    }
};

// The train collects its joints itself: the test never fills train->joints, yet expects one for
// each enemy. The fallen enemy is added first, so joint 0 is its own.
TEST_F(VehicleAndCup, TrainDropsAnEnemyKilledOnTheWayAndFlingsTheRestAtTheEnd) {
    Node* trainNode = world->CreateNode("Train", level->node());
    Rigidbody* trainBody = trainNode->AddComponent<Rigidbody>();
    trainNode->AddComponent<BoxCollider>();
    BareEnemy fallen(*world, enemies->node(), {{0, 1, 0}});
    BareEnemy riders[] = {BareEnemy(*world, enemies->node(), {{1, 1, 0}}),
                          BareEnemy(*world, enemies->node(), {{2, 1, 0}})};
    EnemyTrain* train = trainNode->AddComponent<EnemyTrain>();
    for (Enemy* e : {fallen.enemy, riders[0].enemy, riders[1].enemy}) {
        trainNode->AddComponent<FixedJoint>()->SetConnectedBody(e->rigidBody);
        train->enemies.emplace_back(e);
    }
    StartLevel();
    train->run = true;
    Steps(1);
    ASSERT_EQ(train->joints.size(), 3u);
    EXPECT_GT(trainBody->Velocity().z, 10.0f) << "driven along +z, riders in tow";

    fallen.enemy->Kill(Enemy::KillType::Punch, Vec3(0.0f), Vec3(0.0f), 0);
    // The kill alone does not release the joint; the train drops it during this step.
    Steps(1);
    EXPECT_EQ(train->joints[0], nullptr) << "the dead one falls off at the next step";
    EXPECT_NE(train->joints[1], nullptr);

    // This wall differs from the next one in name and place only, and it must leave the train
    // running.
    train->OnTriggerEnter(*Wall("NotTheEnd", Vec3(0, 0, 9)));
    EXPECT_TRUE(train->run) << "only the end of the line stops it";
    // The end is handled within the call: the riders are dead, flung and released before another
    // step runs.
    train->OnTriggerEnter(*Wall("EndTrigger", Vec3(0, 0, 10)));
    EXPECT_FALSE(train->run);
    for (BareEnemy& rider : riders) {
        EXPECT_TRUE(rider.enemy->killed);
        EXPECT_NEAR(rider.parts[0]->Velocity().z, 100.0f, 1e-3f) << "flung along +z";
    }
    for (const Ref<FixedJoint>& joint : train->joints) EXPECT_EQ(joint, nullptr);
}

// From the cup at (0, 1, 0) the three bodies are 2, about 0.64 and 0.3 away, so the third is the
// nearest, although the trigger touches the first.
TEST_F(VehicleAndCup, CupMeetingAnEnemyAndAWallInOneFrameSticksToTheEnemysNearestBody) {
    Node* managerNode = world->CreateNode("Dispenser");
    RubberCupManager* manager = managerNode->AddComponent<RubberCupManager>();
    Node* cupNode = world->CreateNode("Cup", managerNode);
    cupNode->SetPosition(Vec3(0, 1, 0));
    RubberCup* cup = cupNode->AddComponent<RubberCup>();
    SpringyBone* bone = world->CreateNode("Bone", cupNode)->AddComponent<SpringyBone>();
    // The cup starts as the loaded item, so the null found at the end must come from its sticking.
    manager->item = cupNode;
    BareEnemy target(*world, enemies->node(), {{0, 3, 0}, {0.4f, 1.5f, 0}, {0, 1.3f, 0}});
    Collider* wall = Wall("Wall", Vec3(0, 1, 0.5f));
    Collider* ground = Wall("Ground", Vec3(0, 0, 0));
    Steps(1);
    EXPECT_FALSE(bone->Enabled()) << "still until it sticks";

    // The enemy arrives between the ground and the wall. It has to win whether it is compared with
    // an earlier or a later contact.
    cup->OnTriggerEnter(*ground);
    cup->OnTriggerEnter(*ColliderOf(target.parts[0]));
    cup->OnTriggerEnter(*wall);
    EXPECT_EQ(cupNode->Parent(), managerNode) << "the enemy is only chosen until the frame's end";
    // The choice made during the triggers is carried out here: the cup changes parent and moves
    // onto the chosen body.
    Steps(1);
    EXPECT_EQ(cupNode->Parent(), target.parts[2]->node()) << "the nearest body, not the one touched";
    EXPECT_NEAR(Math::Length(cupNode->Position() - target.parts[2]->node()->Position()), 0.0f, 1e-4f);
    EXPECT_TRUE(cup->Stuck());
    EXPECT_TRUE(bone->Enabled());
    EXPECT_EQ(manager->item, nullptr) << "the dispenser may load the next cup";
}

// The dispenser loads a cup on a grab only while item is null. Clearing item by hand stands for
// the cup having stuck, which is how the cup test above leaves it.
TEST_F(VehicleAndCup, DispenserLoadsANewCupAtTheAimOnlyWhenNoneIsLoaded) {
    Node* rig = world->CreateNode("Player");
    Player* player = rig->AddComponent<Player>();
    player->hand = world->CreateNode("Hand", rig)->AddComponent<Hand>();
    Node* dispenserNode = world->CreateNode("Dispenser", rig);
    RubberCupManager* dispenser = dispenserNode->AddComponent<RubberCupManager>();
    dispenser->prefab = Marker(*world, "Cup");
    // The first cup is loaded without any grab.
    Steps(1);
    ASSERT_EQ(dispenserNode->ChildCount(), 1u);
    EXPECT_EQ(dispenser->item, dispenserNode->Child(0));
    player->hand->onGrab.Invoke();
    EXPECT_EQ(dispenserNode->ChildCount(), 1u) << "a cup is still loaded";
    dispenser->item = nullptr;
    player->hand->onGrab.Invoke();
    // The earlier cup is still a child, so the count grows to two while item moves on to the new
    // one.
    EXPECT_EQ(dispenserNode->ChildCount(), 2u);
    EXPECT_EQ(dispenser->item, dispenserNode->Child(1));

    // The player picks another hand: its aim loads the next cup.
    world->DestroyImmediate(player->hand->node());
    player->hand = world->CreateNode("OtherHand", rig)->AddComponent<Hand>();
    // The step lets the dispenser take up the new hand before that hand grabs.
    Steps(1);
    dispenser->item = nullptr;
    player->hand->onGrab.Invoke();
    EXPECT_EQ(dispenserNode->ChildCount(), 3u);
}

// The first contact fixes the enemy to the shaft, and a later contact with another body of the
// same enemy must change neither the joint nor the list.
TEST_F(VehicleAndCup, SkewerPinsEachEnemyOnce) {
    Node* skewerNode = world->CreateNode("Skewer");
    Node* shaft = world->CreateNode("Shaft", skewerNode);
    shaft->SetPosition(Vec3(0, 1, -1));
    Rigidbody* shaftBody = shaft->AddComponent<Rigidbody>();
    ConfigurableJoint* joint = shaft->AddComponent<ConfigurableJoint>();
    KushizashiSticky* skewer = skewerNode->AddComponent<KushizashiSticky>();
    skewer->rigidbodyToStick = shaftBody;
    skewer->effectPrefab = Marker(*world, "Pin");
    BareEnemy pinned(*world, enemies->node(), {{0, 1, 0}, {0, 1.5f, 0}});
    StartLevel();
    Steps(1);

    // The shaft is at z = -1 and the contact at z = -0.2, so in the shaft's frame the anchor lies
    // at z = 0.8.
    skewer->KushizashiTo(ContactWith(ColliderOf(pinned.parts[0]), Vec3(0, 1, -0.2f)));
    ASSERT_EQ(skewer->stuckEnemies.size(), 1u);
    // The joint holds the enemy's root body, although a part was hit.
    EXPECT_EQ(joint->ConnectedBody(), pinned.enemy->rigidBody.Get());
    EXPECT_FALSE(joint->AutoConfigureConnectedAnchor());
    // Both anchors name the contact point, each in the frame of its own side.
    EXPECT_NEAR(Math::Length(joint->Anchor() - Vec3(0, 0, 0.8f)), 0.0f, 1e-4f) << "in the shaft's frame";
    EXPECT_NEAR(Math::Length(joint->ConnectedAnchor() - Vec3(0, 1, -0.2f)), 0.0f, 0.01f)
        << "in the enemy root's frame";
    EXPECT_EQ(joint->AngularYMotion(), ConfigurableJointMotion::Locked);
    EXPECT_EQ(joint->ZMotion(), ConfigurableJointMotion::Locked);
    EXPECT_FALSE(pinned.enemy->rigidBody->UseGravity());
    // The other parts are frozen as well, not only the one that was touched.
    for (Rigidbody* part : pinned.parts) EXPECT_EQ(part->Constraints(), RigidbodyConstraints::FreezeAll);
    ASSERT_EQ(skewerNode->ChildCount(), 2u) << "the shaft and one effect";

    skewer->KushizashiTo(ContactWith(ColliderOf(pinned.parts[1]), Vec3(0, 1.5f, 0)));
    EXPECT_EQ(skewer->stuckEnemies.size(), 1u);
    EXPECT_NEAR(Math::Length(joint->Anchor() - Vec3(0, 0, 0.8f)), 0.0f, 1e-4f) << "the first pin holds";
    EXPECT_EQ(skewerNode->ChildCount(), 2u) << "no second effect";
}

// Which crystal grows is left open: the test accepts any of the three, as long as the others stay
// at zero.
TEST_F(VehicleAndCup, ThreeCrystalsGrowExactlyOneAndItsCollidersWaitForIt) {
    Node* cluster = world->CreateNode("Cluster");
    CrystalAnimation* animation = cluster->AddComponent<CrystalAnimation>();
    animation->crystalScale = Vec3(2.0f);
    std::vector<Node*> crystals;
    for (const char* name : {"A", "B", "C"}) {
        crystals.push_back(world->CreateNode(name, cluster));
        animation->crystals.emplace_back(crystals.back());
    }
    // Only B has a collider. It must be off at the start and back on at the end, whichever crystal
    // grew.
    Collider* solid = crystals[1]->AddComponent<BoxCollider>();
    Steps(1);
    EXPECT_FALSE(solid->Enabled());
    Steps(30);
    int grown = 0;
    for (Node* crystal : crystals) {
        const float s = crystal->LocalScale().x;
        // A scale between 0 and 2 would mean the growth had not finished within the 31 steps.
        EXPECT_TRUE(s == 0.0f || std::abs(s - 2.0f) < 1e-4f) << crystal->Name() << " at " << s;
        grown += s > 0.0f;
    }
    EXPECT_EQ(grown, 1);
    EXPECT_TRUE(solid->Enabled()) << "solid again once the crystal has grown";
}

// pushDir gives the direction only: (0, 0, 3) with a forceValue of 4 adds 4 along z, not 12. A
// vector too short to give a direction adds nothing.
TEST_F(VehicleAndCup, TruckRamsEnemiesAlongItsUnitDirectionAndNothingElse) {
    TruckGimmick* truck = world->CreateNode("Truck")->AddComponent<TruckGimmick>();
    truck->forceValue = 4;
    BareEnemy target(*world, enemies->node(), {{0, 1, 0}});
    StartLevel();
    // A body whose position is frozen would gain no speed, so the constraints are cleared first.
    target.parts[0]->SetConstraints(RigidbodyConstraints::None);
    Steps(1);
    const struct {
        Vec3 pushDir;
        Vec3 gain;
    } cases[] = {{{0, 0, 3}, {0, 0, 4}}, {{0, 0.000001f, 0}, {0, 0, 0}}};
    for (const auto& c : cases) {
        truck->pushDir = c.pushDir;
        // Read anew in each case, because the speed gained in the first is still there in the
        // second.
        const Vec3 before = target.parts[0]->Velocity();
        truck->ProcessTriggerEnter(*ColliderOf(target.parts[0]));
        // A collider with no enemy behind it goes through the same call and must be passed over.
        truck->ProcessTriggerEnter(*Wall("Crate", Vec3(3, 0, 0)));
        Steps(1);
        const Vec3 gain = target.parts[0]->Velocity() - before;
        EXPECT_NEAR(Math::Length(gain - c.gain), 0.0f, 1e-3f) << "pushDir z " << c.pushDir.z;
    }
}
