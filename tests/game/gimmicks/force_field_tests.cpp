// Force fields: which bodies they hold, and the push each field gives in one physics step.
#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/gimmicks/forces/force_field_registrator.h"
#include "game/gimmicks/forces/pull_in_fan.h"
#include "game/gimmicks/forces/whirl_force_field.h"
#include "tests/services/log_capture.h"

namespace {
// Measures each field's push as the change in a floating ball's velocity over one step, where an
// acceleration of 10 gives 10 * 0.02 = 0.2. The fan and whirl tests register their bodies by hand,
// after a first step has brought them into the simulation. The registrator test leaves that to a
// trigger volume and reads the field's set of bodies instead of their speeds.
constexpr float kStep = 0.02f;

class ForceFields : public ::testing::Test {
protected:
    // Without gravity or angular drag only the field changes the motion. The mass can be chosen so
    // that a test can tell an acceleration, equal for every mass, from a force that is divided by
    // it.
    Rigidbody* FloatingBall(Vec3 position, Vec3 velocity = Vec3(0.0f), float mass = 1) {
        Node* n = world.CreateNode("Ball");
        n->SetPosition(position);
        n->AddComponent<SphereCollider>()->SetRadius(0.2f);
        auto* body = n->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetAngularDrag(0);
        body->SetMass(mass);
        body->SetVelocity(velocity);
        return body;
    }
    template <class Field>
    Field* MakeField(Vec3 position) {
        Node* n = world.CreateNode("Field");
        n->SetPosition(position);
        return n->AddComponent<Field>();
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) world.Frame(kStep);
    }

    // Declared before the world and so destroyed after it, which keeps the capture in place while
    // the world is torn down.
    LogCapture log;
    World world;
};

// The order matters: a body not heading for the fan is stopped first and pulled afterwards in the
// same step. Moving away at 3 it ends at -0.2, not at 2.8, while one coming in at 3 keeps its
// speed and ends at -3.2.
TEST_F(ForceFields, FanStopsWhatIsNotHeadingForItBeforePulling) {
    struct Case {
        const char* what;
        Vec3 position, velocity;
        float minRadius, maxRadius;
        Vec3 expected;  // velocity after one step
    };
    // Fan at the origin blowing along +Z; main pull 10 m/s², axis pull 5 per unit at full strength.
    const Case cases[] = {
        {"moving away is stopped, then pulled", {0, 0, 5}, {0, 0, 3}, 0, 1, {0, 0, -10 * kStep}},
        {"at rest is pulled", {0, 0, 5}, {0, 0, 0}, 0, 1, {0, 0, -10 * kStep}},
        {"heading in keeps its speed", {0, 0, 5}, {0, 0, -3}, 0, 1, {0, 0, -3 - 10 * kStep}},
        {"sideways (90 degrees) is stopped", {0, 0, 5}, {2, 0, 0}, 0, 1, {0, 0, -10 * kStep}},
        {"off the axis is drawn to it", {0, 2, 0}, {0, 0, 0}, 0, 1, {0, -2 * 5 * kStep - 10 * kStep, 0}},
        {"equal radii pull only towards the fan", {0, 2, 0}, {0, 0, 0}, 1, 1, {0, -10 * kStep, 0}},
        {"inside the min radius no axis pull", {0, 0.5f, 0}, {0, 0, 0}, 1, 3, {0, -10 * kStep, 0}},
    };
    // The off-axis case adds two pulls: 2 units from the axis times 5 times 0.02 is 0.2, plus 0.2
    // from the main pull, so 0.4 in all. With equal radii, or inside the smaller radius, the axis
    // part drops out and 0.2 remains.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PullInFan* fan = MakeField<PullInFan>(Vec3(0.0f));
        fan->pullDirection = Vec3(0, 0, 1);
        fan->mainPullForce = 10;
        fan->pullToCenterForce = 5;
        fan->pullToCenterMinRadius = c.minRadius;
        fan->pullToCenterMaxRadius = c.maxRadius;
        // A mass of 3 that appears nowhere in the expected speeds: the fan gives an acceleration,
        // not a force.
        Rigidbody* body = FloatingBall(c.position, Vec3(0.0f), 3);
        Step();  // the body enters the simulation
        // Set only now, so that the body has this velocity at the start of the measured step.
        body->SetVelocity(c.velocity);
        fan->RegisterRigidbody(body);
        Step();
        const Vec3 v = body->Velocity();
        EXPECT_NEAR(v.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(v.z, c.expected.z, 1e-3f);
        // Both have to go before the next case, or an old fan would pull the new ball as well.
        world.DestroyImmediate(fan->node());
        world.DestroyImmediate(body->node());
    }
}

// The push is the offset turned a quarter: (x, y) becomes (y, -x), so (2, 0) points to -Y and (0,
// -2) to -X. A power of 4 gives 4 * 0.02 = 0.08 to mass 1 and 0.04 to mass 2; the distance of 2
// does not enter into it.
TEST_F(ForceFields, WhirlPushesAtRightAnglesInTheXYPlaneWithAForce) {
    TornadoForceField* tornado = MakeField<TornadoForceField>(Vec3(0, 0, 0));
    tornado->power = 4;
    Rigidbody* light = FloatingBall(Vec3(2, 0, 3));  // Z offset is ignored
    Rigidbody* heavy = FloatingBall(Vec3(0, -2, 0), Vec3(0.0f), 2);
    Rigidbody* centre = FloatingBall(Vec3(0, 0, 5));  // on the axis: no direction, no push
    Step();
    for (Rigidbody* body : {light, heavy, centre}) tornado->RegisterRigidbody(body);
    tornado->RegisterRigidbody(light);  // a second registration is ignored
    Step();
    EXPECT_NEAR(light->Velocity().y, -4 * kStep, 1e-4f) << "r = +X turns to -Y";
    EXPECT_NEAR(light->Velocity().x, 0, 1e-4f);
    EXPECT_NEAR(heavy->Velocity().x, -2 * kStep, 1e-4f)
        << "r = -Y turns to -X, at half the speed for twice the mass";
    EXPECT_NEAR(Math::Length(centre->Velocity()), 0, 1e-6f);

    WashingMachineInside* drum = MakeField<WashingMachineInside>(Vec3(0, 0, 0));
    drum->power = 4;
    // Taken out of the first field, or both pushes would add up to twice the expected change.
    tornado->UnregisterRigidbody(light);
    drum->RegisterRigidbody(light);
    // The ball is already moving from the tornado's push, so only the difference belongs to the
    // drum.
    const Vec3 before = light->Velocity();
    Step();
    EXPECT_NEAR(light->Velocity().y - before.y, -4 * kStep, 1e-3f) << "the drum follows the same rule";
}

// The box reaches 2 units to each side of the origin, so balls at 0 and 1 are inside and a ball at
// height 10 is out. The field sits on another node, which shows that the volume alone decides who
// is registered.
TEST_F(ForceFields, RegistratorHandsOverMovableBodiesThatEnterAndLeave) {
    PullInFan* fan = MakeField<PullInFan>(Vec3(0, 0, 10));
    Node* volume = world.CreateNode("FanVolume");
    auto* box = volume->AddComponent<BoxCollider>();
    box->SetSize(Vec3(4, 4, 4));
    box->SetIsTrigger(true);
    auto* registrator = volume->AddComponent<ForceFieldRegistrator>();
    registrator->forceField = fan;

    Rigidbody* inside = FloatingBall(Vec3(0, 0, 0));
    // One unit aside, so that two balls of radius 0.2 do not touch.
    Rigidbody* kinematic = FloatingBall(Vec3(1, 0, 0));
    kinematic->SetIsKinematic(true);
    Step(2);
    ASSERT_EQ(fan->influencedRigidbodySet.size(), 1u);
    EXPECT_EQ(fan->influencedRigidbodySet[0].Get(), inside) << "kinematic bodies are not pushed";
    // The log counts both balls while the set holds one: the kinematic body is noticed on entry
    // but not handed over.
    EXPECT_EQ(log.Count(LogLevel::Info, "Enter - FanVolume"), 2);

    inside->SetPosition(Vec3(0, 10, 0));
    Step(2);
    EXPECT_TRUE(fan->influencedRigidbodySet.empty());
    EXPECT_GE(log.Count(LogLevel::Info, "Exit - FanVolume"), 1);

    // Entering still registers the ball; only its leaving is ignored, so the set keeps a body that
    // is 10 units away.
    registrator->isTriggerExitEnabled = false;
    inside->SetPosition(Vec3(0, 0, 0));
    Step(2);
    inside->SetPosition(Vec3(0, 10, 0));
    Step(2);
    EXPECT_EQ(fan->influencedRigidbodySet.size(), 1u) << "with exits off the body stays in the field";

    // With exits off no trigger event can take the body out, so the field itself has to drop it.
    world.DestroyImmediate(inside->node());
    Step();
    EXPECT_TRUE(fan->influencedRigidbodySet.empty()) << "destroyed bodies are dropped";
}
}  // namespace
