// Body motion against closed-form predictions of the stepping the common engine does
// (semi-implicit Euler, v *= 1 / (1 + drag dt) per step).
#include <cmath>

#include "engine/physics/capsule_collider.h"
#include "physics_fixture.h"

namespace {

TEST_F(PhysicsTest, FreeFallAfterOneSecondMatchesGravity) {
    Node* ball = world.CreateNode("Ball");
    ball->SetPosition({0, 100, 0});
    ball->AddComponent<SphereCollider>();
    Rigidbody* rb = ball->AddComponent<Rigidbody>();
    rb->SetAngularDrag(0);
    Step(50);
    // After n steps v = g n dt exactly; the position sums the step velocities.
    EXPECT_NEAR(rb->Velocity().y, -9.81f, 1e-3f);
    float fallen = 9.81f * dt * dt * (50 * 51 / 2);
    EXPECT_NEAR(ball->Position().y, 100 - fallen, 2e-3f);
    EXPECT_NEAR(100 - ball->Position().y, 0.5f * 9.81f, 0.1f);  // the continuous answer, within one step
    EXPECT_FLOAT_EQ(ball->Position().x, 0);
}

TEST_F(PhysicsTest, ImpulseChangesVelocityByImpulseOverMassAtTheNextStep) {
    Node* n = Box({0, 10, 0});
    Rigidbody* rb = Body(n);
    rb->SetMass(4);
    rb->SetUseGravity(false);
    Step();
    rb->AddForce({8, 0, 0}, ForceMode::Impulse);
    EXPECT_FLOAT_EQ(rb->Velocity().x, 0);  // not before the step
    Step();
    EXPECT_NEAR(rb->Velocity().x, 2.0f, 1e-5f);
    rb->AddForce({0, 0, 3}, ForceMode::VelocityChange);
    rb->AddForce({0, 0, 4 * 50.0f}, ForceMode::Force);  // 200 N for one step on 4 kg: +1 m/s
    Step();
    EXPECT_NEAR(rb->Velocity().z, 4.0f, 1e-4f);
    EXPECT_NEAR(rb->Velocity().x, 2.0f, 1e-5f);
}

TEST_F(PhysicsTest, DragSlowsByTheCommonEngineFormula) {
    Node* n = Box({0, 10, 0});
    Rigidbody* rb = Body(n);
    rb->SetUseGravity(false);
    rb->SetDrag(1.5f);
    rb->SetVelocity({10, 0, 0});
    Step(50);
    EXPECT_NEAR(rb->Velocity().x, 10.0f * std::pow(1.0f / (1.0f + 1.5f * dt), 50.0f), 1e-3f);
}

TEST_F(PhysicsTest, FrozenAxesStayPut) {
    Node* n = Box({1, 10, 2});
    Rigidbody* rb = Body(n);
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    rb->SetVelocity({3, 5, 0});
    Step();
    rb->AddForce({0, 100, 0}, ForceMode::Impulse);
    rb->AddTorque({10, 10, 10}, ForceMode::Impulse);
    Step(25);
    EXPECT_FLOAT_EQ(n->Position().y, 10);
    EXPECT_NEAR(n->Position().x, 1 + 3 * 26 * dt, 1e-3f);
    EXPECT_LT(Math::Angle(n->Rotation(), Math::Identity()), 1e-3f);
    // Freed at run time, it falls.
    rb->SetConstraints(RigidbodyConstraints::None);
    Step(10);
    EXPECT_LT(n->Position().y, 9.9f);
}

TEST_F(PhysicsTest, KinematicBodyMovedEachStepPushesADynamicOne) {
    Physics::SetGravity(Vec3(0.0f));
    Node* pusher = Box({-2, 0, 0});
    Body(pusher)->SetIsKinematic(true);
    Node* crate = Box({0, 0, 0});
    Step();
    for (int i = 0; i < 100; ++i) {
        Body(pusher)->MovePosition(pusher->Position() + Vec3(0.02f, 0, 0));  // 1 m/s
        Step();
    }
    EXPECT_NEAR(pusher->Position().x, 0.0f, 1e-4f);  // the kinematic body follows its path exactly
    EXPECT_GT(crate->Position().x, 0.9f);            // pushed out of the way, ahead of the pusher
    EXPECT_GT(Body(crate)->Velocity().x, 0.9f);
    EXPECT_NEAR(crate->Position().y, 0.0f, 0.05f);
}

TEST_F(PhysicsTest, ExplosionForceFallsOffLinearlyWithDistance) {
    Physics::SetGravity(Vec3(0.0f));
    Node* near = Box({1, 0, 0});
    Node* far = Box({0, 0, -3}, Vec3(0.5f));
    Node* outside = Box({0, 5, 0});
    for (Node* n : {near, far, outside}) Body(n)->SetMass(2);
    Step();
    for (Node* n : {near, far, outside}) Body(n)->AddExplosionForce(20, Vec3(0.0f), 4, 0, ForceMode::Impulse);
    Step();
    // 20 N·s × (1 − d / 4) on 2 kg, away from the centre.
    EXPECT_NEAR(Body(near)->Velocity().x, 10 * 0.75f, 1e-3f);
    EXPECT_NEAR(Body(far)->Velocity().z, -10 * 0.25f, 1e-3f);
    EXPECT_EQ(Body(outside)->Velocity(), Vec3(0.0f));
    // An upwards modifier lowers the centre, so a body level with it is lifted.
    Body(near)->SetVelocity(Vec3(0.0f));
    Body(near)->AddExplosionForce(20, near->Position() - Vec3(1, 0, 0), 0, 1, ForceMode::VelocityChange);
    Step();
    Vec3 v = Body(near)->Velocity();
    EXPECT_NEAR(v.x, 20 / std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(v.y, 20 / std::sqrt(2.0f), 1e-3f);
}

TEST_F(PhysicsTest, AngularVelocityIsCappedAtTheMaximum) {
    Node* n = Box({0, 10, 0});
    Rigidbody* rb = Body(n);
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    rb->AddTorque({0, 1000, 0}, ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(Math::Length(rb->AngularVelocity()), 7.0f, 1e-4f);
    rb->SetMaxAngularVelocity(50);
    rb->AddTorque({0, 1000, 0}, ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(Math::Length(rb->AngularVelocity()), 50.0f, 1e-3f);
}

TEST_F(PhysicsTest, BodyFallenFarBelowTheLevelStopsAndSleeps) {
    Ground();  // its bottom at y = -1
    Node* lost = Box({30, -45, 0});
    Node* resting = Box({0, 0.5f, 0});
    Body(resting)->SetSleepThreshold(0);  // awake throughout
    Step(60);                             // 7 m further down: past 50 m below the ground's bottom
    EXPECT_TRUE(Body(lost)->IsSleeping());
    EXPECT_EQ(Body(lost)->Velocity(), Vec3(0.0f));
    const Vec3 stopped = lost->Position();
    EXPECT_LT(stopped.y, -51.0f);
    EXPECT_GT(stopped.y, -51.5f) << "stopped at the first step past the limit";
    Step(20);
    EXPECT_EQ(lost->Position(), stopped);
    EXPECT_FALSE(Body(resting)->IsSleeping());
}

TEST_F(PhysicsTest, BodyAtRestFallsAsleepAndWakesOnAForce) {
    Ground();
    Node* n = Box({0, 0.5f, 0});
    Rigidbody* rb = Body(n);
    Step(200);
    EXPECT_TRUE(rb->IsSleeping());
    rb->AddForce({0, 10, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(rb->IsSleeping());
    Step(5);
    EXPECT_GT(n->Position().y, 0.7f);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    Vec3 before = n->Position();
    Step(5);
    EXPECT_EQ(n->Position(), before);
    rb->WakeUp();
    Step(5);
    EXPECT_LT(n->Position().y, before.y);
}

TEST_F(PhysicsTest, SleepingBodyMovesWhenPlacedOrStruck) {
    Ground();
    Node* placed = Box({0, 0.5f, 0});
    Node* struck = Box({5, 0.5f, 0});
    Step(200);
    ASSERT_TRUE(Body(placed)->IsSleeping());
    ASSERT_TRUE(Body(struck)->IsSleeping());
    placed->SetPosition({0, 3, 0});
    Node* hammer = Box({3, 0.5f, 0});
    Body(hammer)->SetVelocity({8, 0, 0});
    Step(3);
    EXPECT_LT(placed->Position().y, 3.0f) << "falls from where it was put";
    Step(100);
    EXPECT_NEAR(placed->Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(placed->Position().x, 0.0f, 0.05f);
    EXPECT_GT(struck->Position().x, 5.3f) << "shoved by the sliding box";
}

// Moved after a long quiet spell, each node still carries its collider: a static one moved through
// its parent, a sleeping body, a collider whose body was removed, a body's collider on a child node,
// and a body grown to twice its size with its parent.
TEST_F(PhysicsTest, NodesMovedAfterQuietStepsStillCarryTheirColliders) {
    Ground();
    Node* holder = world.CreateNode("Holder");
    Box({-6, 0.5f, 0}, Vec3(1.0f), false)->SetParent(holder);
    Node* sleeper = Box({-2, 0.5f, 0});
    Node* orphan = Box({2, 0.5f, 0});
    Node* carrier = world.CreateNode("Carrier");
    carrier->SetPosition({6, 0.5f, 0});
    Node* part = Box({6, 0.5f, 0}, Vec3(1.0f), false);
    part->SetParent(carrier);
    carrier->AddComponent<Rigidbody>();
    Node* grower = world.CreateNode("Grower");
    grower->SetPosition({10, 0.5f, 0});
    Box({10, 0.5f, 0})->SetParent(grower);
    Step(200);
    ASSERT_TRUE(Body(sleeper)->IsSleeping());
    world.Destroy(Body(orphan));
    Step(50);

    holder->SetPosition({0, 4, 0});
    sleeper->SetPosition({-2, 4.5f, 0});
    orphan->SetPosition({2, 4.5f, 0});
    part->SetLocalPosition({0, 4, 0});
    grower->SetPosition({10, 4.5f, 0});
    grower->SetLocalScale(Vec3(2.0f));
    Step();
    struct Case {
        float x, top;
    };
    for (Case c : {Case{-6, 5}, Case{-2, 5}, Case{2, 5}, Case{6, 5}, Case{10, 5.5f}}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({c.x, 10, 0}, {0, -1, 0}, hit)) << c.x;
        EXPECT_NEAR(hit.point.y, c.top, 0.05f) << c.x;
    }
}

TEST_F(PhysicsTest, ARestlessBodyKeepsOnlyItsNeighboursAwakeAndAPushStillWakesTheRow) {
    Ground();
    // Three boxes in a touching row; the first never counts as at rest (a twitching limb).
    Node* restless = Box({0, 0.5f, 0});
    Node* next = Box({1.0f, 0.5f, 0});
    Node* far = Box({2.0f, 0.5f, 0});
    Body(restless)->SetSleepThreshold(0);
    Step(200);
    EXPECT_FALSE(Body(restless)->IsSleeping());
    EXPECT_FALSE(Body(next)->IsSleeping()) << "it touches the restless one";
    EXPECT_TRUE(Body(far)->IsSleeping()) << "settled bodies do not chain it to the restless one";
    Body(restless)->AddForce({6, 0, 0}, ForceMode::VelocityChange);
    Step(40);
    EXPECT_GT(far->Position().x, 2.1f) << "the push still travels down the row";
}

TEST_F(PhysicsTest, TwitchesJustPastTheRestSpeedsStillLetABodySleepAndRealSpinsDoNot) {
    // A unit box rests below 0.245 rad/s (the default threshold's energy); every half second it is
    // given a spin about the vertical, which its friction stops within two steps: the first leaves
    // it turning at 0.4 rad/s after the step, the second at well over twice the rest speed.
    struct Case {
        float spin;
        bool sleeps;
    };
    for (const Case& c : {Case{0.9f, true}, Case{2.0f, false}}) {
        Node* ground = Ground();
        Node* box = Box({0, 0.5f, 0});
        Step(10);
        bool slept = false;
        for (int i = 0; i < 200; ++i) {
            if (i % 25 == 0) Body(box)->AddTorque({0, c.spin, 0}, ForceMode::VelocityChange);
            Step();
            slept = slept || Body(box)->IsSleeping();
        }
        EXPECT_EQ(slept, c.sleeps) << "spin " << c.spin;
        world.DestroyImmediate(box);
        world.DestroyImmediate(ground);
    }
}

TEST_F(PhysicsTest, ChildCollidersMakeOneBodyWithTheirCentreOfMass) {
    Node* root = world.CreateNode("Dumbbell");
    root->SetPosition({0, 10, 0});
    Rigidbody* rb = root->AddComponent<Rigidbody>();
    for (float x : {-1.0f, 1.0f}) {
        Node* end = world.CreateNode("End", root);
        end->SetLocalPosition({x, 0, 0});
        end->AddComponent<SphereCollider>()->SetRadius(0.25f);
    }
    Node* heavy = world.CreateNode("Heavy", root);
    heavy->SetLocalPosition({1, 0, 0});
    heavy->SetLocalScale(Vec3(2.0f));  // world scale grows the sphere: 8 times the volume
    heavy->AddComponent<SphereCollider>()->SetRadius(0.25f);
    Step();
    // Mass spread by volume: 1 + 8 on the right, 1 on the left.
    EXPECT_NEAR(rb->CenterOfMass().x, (1 + 8 - 1) / 10.0f, 1e-3f);
    rb->SetCenterOfMass({-1, 0, 0});
    Step();
    EXPECT_NEAR(rb->WorldCenterOfMass().x, -1, 1e-4f);
    EXPECT_FALSE(rb->AutomaticCenterOfMass());
    // Falling does not depend on where the mass sits.
    EXPECT_NEAR(rb->Velocity().y, -9.81f * 2 * dt, 1e-4f);
}

TEST_F(PhysicsTest, AFixedInertiaTensorSetsTheSpinOfATorqueAndOutlivesMassAndShapeChanges) {
    Node* n = Box({0, 10, 0});
    Rigidbody* rb = Body(n);
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    rb->SetInertiaTensor(Vec3(0.5f));  // before the body is simulated
    Step();
    rb->SetMass(4);
    n->GetComponent<BoxCollider>()->SetSize(Vec3(3.0f));
    Step();
    EXPECT_NEAR(rb->InertiaTensor().y, 0.5f, 1e-5f);
    rb->AddTorque({0, 1, 0}, ForceMode::Impulse);
    Step();
    EXPECT_NEAR(rb->AngularVelocity().y, 1 / 0.5f, 1e-3f) << "impulse over the fixed moment";

    rb->SetInertiaTensor(Vec3(0, 1, 0));  // not all positive: refused
    EXPECT_NEAR(rb->InertiaTensor().x, 0.5f, 1e-5f);
    rb->SetInertiaTensor(Vec3(0.0f));
    Step();
    EXPECT_NEAR(rb->InertiaTensor().x, 4 * 9 / 6.0f, 1e-3f) << "a 3 m cube's own moments again";
}

TEST_F(PhysicsTest, TeleportAndMoveKeepNodeAndBodyTogether) {
    Node* n = Box({0, 0, 0});
    Rigidbody* rb = Body(n);
    rb->SetUseGravity(false);
    Step();
    rb->SetPosition({5, 0, 0});
    EXPECT_EQ(rb->Position(), Vec3(5, 0, 0));
    Step();
    EXPECT_NEAR(n->Position().x, 5, 1e-5f);
    EXPECT_EQ(rb->Velocity(), Vec3(0.0f));
    // Game code moving the node moves the body.
    n->SetPosition({-3, 2, 1});
    Step();
    EXPECT_NEAR(rb->Position().x, -3, 1e-5f);
    EXPECT_NEAR(rb->Position().y, 2, 1e-5f);
}

TEST_F(PhysicsTest, CapsuleShapeChangesAtRunTime) {
    Ground();
    Node* n = world.CreateNode("Capsule");
    n->SetPosition({0, 1, 0});
    auto* capsule = n->AddComponent<CapsuleCollider>();
    Rigidbody* rb = n->AddComponent<Rigidbody>();
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    Step(100);
    EXPECT_NEAR(n->Position().y, 1.0f, 0.02f);  // standing on its cap (height 2)
    capsule->SetHeight(4);
    Step(100);
    EXPECT_NEAR(n->Position().y, 2.0f, 0.03f);
    capsule->SetDirection(0);  // lying along X: radius 0.5 above the ground
    Step(100);
    EXPECT_NEAR(n->Position().y, 0.5f, 0.03f);
}

}  // namespace
