// The contact gimmicks: entry counting, the hard-collision threshold, kind filters, the grab and
// throw watch, the actions wired to contact events, the enemy remove volume and the gizmo circle.
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/debug_lines.h"
#include "game/gimmicks/common_gimmick.h"
#include "game/gimmicks/enemy_remove_trigger.h"
#include "game/gimmicks/gizmos_utility.h"
#include "game/gimmicks/remove_object.h"
#include "game/player/object_definition.h"
#include "game/player/stick_and_release.h"
#include "game/player/throwable_object.h"
#include "tests/game/enemies/enemy_test_world.h"

namespace {
// Calls the gimmicks' contact handlers directly, with real colliders or hand-built collisions, so
// that each test picks the exact order and speed of its contacts. The fixture puts its gimmicks
// under the level node of the enemy test world, and counters in the listeners show which events
// came out. The world is stepped where a result needs frames: for the grab and throw watch, for
// nodes that get destroyed, and for debug lines that last one frame.
Collision HitBy(Node* other, float speed) {
    Collision c;
    c.node = other;
    // The velocity lies wholly along X, so its length is exactly `speed` and a threshold can be
    // probed in steps of a hundredth.
    c.relativeVelocity = Vec3(speed, 0, 0);
    // One default contact, so that a handler which reads the first contact finds something there.
    c.contacts.emplace_back();
    return c;
}
}  // namespace

class ContactGimmicks : public EnemyTestWorld {
protected:
    // Sets nothing but the trigger points; masks, watched objects and listeners are left to the
    // test, which has to set them before it raises an event.
    CommonGimmick* Gimmick(CommonGimmick::TriggerPoint points) {
        CommonGimmick* g = world->CreateNode("Gimmick", level->node())->AddComponent<CommonGimmick>();
        g->triggerPoint = points;
        return g;
    }
    /// An object with two colliders on two nodes, marked as a prop.
    Node* TwoColliderProp(std::vector<Collider*>& colliders) {
        // The kind sits on the parent and the colliders on its children, so an entry passes a kind
        // filter only if the touched collider is traced back to the prop.
        Node* prop = world->CreateNode("Prop");
        prop->AddComponent<ObjectDefinition>()->type = ObjectDefinition::ObjectType::Prop;
        for (const char* name : {"Left", "Right"})
            colliders.push_back(world->CreateNode(name, prop)->AddComponent<SphereCollider>());
        return prop;
    }
};

// The parts inside go 1, 2, 1, 2, 1, 0 and the surplus exit leaves 0. An event is due only on the
// way from none to one, which happens at the very first entry and at the last.
TEST_F(ContactGimmicks, ObjectOfTwoCollidersEntersOnceAndAgainOnlyAfterLeavingWhole) {
    CommonGimmick* gimmick = Gimmick(CommonGimmick::TriggerPoint::TriggerEnter);
    gimmick->onTriggerTypeMask = ObjectDefinition::ObjectType::Prop;
    int entries = 0;
    gimmick->onTriggerEnter.AddListener([&] { ++entries; });
    std::vector<Collider*> parts;
    TwoColliderProp(parts);

    gimmick->OnTriggerEnter(*parts[0]);
    gimmick->OnTriggerEnter(*parts[1]);
    EXPECT_EQ(entries, 1);
    gimmick->OnTriggerExit(*parts[0]);
    gimmick->OnTriggerEnter(*parts[0]);
    EXPECT_EQ(entries, 1) << "one collider was still inside";
    gimmick->OnTriggerExit(*parts[0]);
    gimmick->OnTriggerExit(*parts[1]);
    gimmick->OnTriggerExit(*parts[1]);  // never below zero
    // From a count held at zero this entry makes one and fires; from minus one it would only make
    // zero and be missed.
    gimmick->OnTriggerEnter(*parts[1]);
    EXPECT_EQ(entries, 2) << "re-entry after all left";

    gimmick->onTriggerTypeMask = ObjectDefinition::ObjectType::RagDoll;
    Node* loose = world->CreateNode("Loose");
    loose->SetLayer(Layers::NoKill);
    // The mask holds only the bit of the Default layer while the node is on NoKill. The node has
    // no ObjectDefinition, so the kind mask set above has nothing to compare.
    gimmick->onTriggerLayerMask = 1 << Layers::Default;
    gimmick->OnTriggerEnter(*loose->AddComponent<SphereCollider>());
    EXPECT_EQ(entries, 2) << "objects without a kind are filtered by layer";
}

// Both trigger points are joined as bits, so one collision may raise two events. The threshold
// keeps its default and the speeds lie just below, on and just above 20: the plain event fires
// three times, the hard one for 20.01 alone.
TEST_F(ContactGimmicks, HardCollisionMustExceedTheMinimumSpeed) {
    using TP = CommonGimmick::TriggerPoint;
    CommonGimmick* gimmick =
        Gimmick(static_cast<TP>(int(TP::CollisionEnter) | int(TP::CollisionEnterOverSpeed)));
    // Minus one sets every bit, so no layer is filtered out and speed alone decides.
    gimmick->onCollisionLayerMask = gimmick->onCollisionOverSpeedLayerMask = -1;
    int touches = 0, hard = 0;
    gimmick->onCollisionEnter.AddListener([&] { ++touches; });
    gimmick->onCollisionEnterOverSpeed.AddListener([&] { ++hard; });
    Node* rock = world->CreateNode("Rock");
    for (float speed : {19.99f, 20.0f, 20.01f}) gimmick->OnCollisionEnter(HitBy(rock, speed));
    EXPECT_EQ(touches, 3);
    EXPECT_EQ(hard, 1) << "exactly 20 fires nothing";
    // Three lines against four fired events: the hard hit adds no line of its own.
    EXPECT_EQ(log.Count(LogLevel::Info, "TriggerGimmick - Default"), 3);
}

// The crate's state is changed by hand and the gimmick notices it as the world steps. Firing in
// every step of a state would give 3 + 1 = 4 grabs and 3 throws; firing on the change gives 2 and
// 1.
TEST_F(ContactGimmicks, GrabAndThrowWatchFiresOnTheTransitionOnly) {
    using TP = CommonGimmick::TriggerPoint;
    CommonGimmick* gimmick = Gimmick(static_cast<TP>(int(TP::OnGrab) | int(TP::OnThrow)));
    ThrowableObject* crate = world->CreateNode("Crate")->AddComponent<ThrowableObject>();
    // Each watch has its own type and its own target, so both pairs are filled in although they
    // name the same crate.
    gimmick->onGrabThrowType = gimmick->onThrowThrowType = ThrowableType::Object;
    gimmick->onGrabThrowable = gimmick->onThrowThrowable = crate;
    int grabs = 0, throws = 0;
    gimmick->onGrab.AddListener([&] { ++grabs; });
    gimmick->onThrow.AddListener([&] { ++throws; });
    // Runs the watch on the untouched crate first, so that Grabbed is a change from a state it has
    // already seen.
    Steps(2);
    crate->throwableState = ThrowableState::Grabbed;
    Steps(3);
    crate->throwableState = ThrowableState::Thrown;
    Steps(3);
    crate->throwableState = ThrowableState::Grabbed;
    Steps(1);
    EXPECT_EQ(grabs, 2);
    EXPECT_EQ(throws, 1);
}

TEST_F(ContactGimmicks, WiredActionsActOnTheContactThatRaisedTheEvent) {
    // Held by Ref, which tests false once its object is destroyed, so both can still be checked
    // after the step that removes one of them.
    Ref<CommonGimmick> gimmick = Gimmick(CommonGimmick::TriggerPoint::TriggerEnter);
    gimmick->onTriggerLayerMask = -1;
    gimmick->node()->AddComponent<RemoveObject>();
    // The call is wired by the names of component and method. Its argument list is empty, so the
    // object to remove can only come from the contact behind the event.
    gimmick->onTriggerEnter.Calls().push_back({gimmick->node(), "RemoveObject", "RemoveObjectOnTrigger", {}});
    Ref<Node> intruder = world->CreateNode("Intruder");
    gimmick->OnTriggerEnter(*intruder->AddComponent<SphereCollider>());
    Steps(1);
    EXPECT_FALSE(intruder);
    EXPECT_TRUE(gimmick) << "the wiring gimmick stays";
}

TEST_F(ContactGimmicks, ACollisionEventHandsItsCollisionToStickTo) {
    CommonGimmick* gimmick = Gimmick(CommonGimmick::TriggerPoint::CollisionEnter);
    gimmick->onCollisionLayerMask = -1;
    Node* prop = gimmick->node();
    prop->AddComponent<BoxCollider>();
    auto* body = prop->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    prop->AddComponent<StickAndRelease>()->rigidbodyToStick = body;
    gimmick->onCollisionEnter.Calls().push_back({prop, "StickAndRelease", "StickTo", {}});
    Node* wall = world->CreateNode("Wall");
    // Far enough from the prop that the step makes no contact between the boxes; the collision
    // built below is the one that counts.
    wall->SetPosition(Vec3(0, 0, 5));
    wall->AddComponent<BoxCollider>();
    Rigidbody* wallBody = wall->AddComponent<Rigidbody>();
    Steps(1);
    Collision hit = HitBy(wall, 1);
    // HitBy fills in only the node, the velocity and a contact; the body has to be added, since
    // the joint is checked against it.
    hit.rigidbody = wallBody;
    gimmick->OnCollisionEnter(hit);
    // ASSERT, because the next line dereferences the joint.
    ASSERT_NE(prop->GetComponent<Joint>(), nullptr);
    EXPECT_EQ(prop->GetComponent<Joint>()->ConnectedBody(), wallBody);
}

// Sets a removal beside a real kill: both enemies are out of play at the end, but only the killed
// one reaches the count, and the removed one keeps IsAllKilled false.
TEST_F(ContactGimmicks, RemovedEnemyVanishesWithoutCountingAsAKill) {
    effects->prefabs.emplace_back();
    effects->prefabs.back().Load("Effects/HitEffect_A");
    Node* volume = world->CreateNode("Remover", level->node());
    auto* remover = volume->AddComponent<EnemyRemoveTrigger>();
    remover->_particlePrefab.Load("Effects/HitEffect_A");
    BareEnemy removed(*world, enemies->node(), {{0, 1, 0}});
    BareEnemy other(*world, enemies->node(), {{3, 1, 0}});
    StartLevel();
    Main::instance = main;
    // The first contact comes through a body part and the second through the enemy's own collider.
    // By then the enemy is inactive, so no second effect may appear.
    remover->OnTriggerEnter(*removed.parts[0]->node()->GetComponent<Collider>());
    remover->OnTriggerEnter(*removed.enemy->collider);
    EXPECT_FALSE(removed.enemy->node()->ActiveSelf());
    EXPECT_EQ(ActiveEffects("HitEffect_A"), 1) << "an inactive enemy is not removed twice";
    other.enemy->Kill(Enemy::KillType::Power, Vec3(0), Vec3(0), 0);
    Steps(4);
    EXPECT_EQ(kills, 1) << "only the real kill counts";
    EXPECT_FALSE(enemies->IsAllKilled()) << "the removed enemy is not dead";
    // The instance is static and would outlive this test's world. The checks above are EXPECTs,
    // which do not return early, so this line is reached even when one fails.
    Main::instance = nullptr;
}

TEST_F(ContactGimmicks, GizmoCircleIsAClosedLoopInThePlaneOfItsNormal) {
    Steps(1);
    GizmosUtility::DrawCircle(Vec3(1, 2, 3), 0.0f, Vec3(0, 1, 0), 12);
    EXPECT_TRUE(DebugLines::Of(*world).Segments().empty()) << "nothing for a zero radius";
    GizmosUtility::DrawCircle(Vec3(1, 2, 3), 2.0f, Vec3(1, 0, 0), 12);
    const auto segments = DebugLines::Of(*world).Segments();
    // ASSERT, because front() and back() below need a list that is not empty.
    ASSERT_EQ(segments.size(), 12u);
    // Compared exactly: an end point worked out afresh from a full turn could miss the start by a
    // rounding error.
    EXPECT_EQ(segments.back().to, segments.front().from) << "closed";
    for (const DebugLines::Segment& s : segments) {
        EXPECT_NEAR(Math::Distance(s.from, Vec3(1, 2, 3)), 2.0f, 1e-4f);
        EXPECT_NEAR(s.from.x, 1.0f, 1e-4f) << "in the plane across the X axis";
    }
    Steps(1);
    EXPECT_TRUE(DebugLines::Of(*world).Segments().empty()) << "drawn for one frame";
}
