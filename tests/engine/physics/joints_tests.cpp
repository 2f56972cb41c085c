// Joints: what each one holds, limits, breaking, and connecting at run time.
#include <cmath>

#include "engine/physics/character_joint.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/hinge_joint.h"
#include "physics_fixture.h"

namespace {

// The tests build bodies with Box, attach a joint, step the world and compare the resulting pose,
// angle or velocity with a hand-worked number. A joint that is given no connected body holds its
// body to the world. Bar and Droop serve bodies pivoting at the origin, while BreakListener keeps
// the force passed to OnJointBreak. Some tests change a joint or body between steps, to show that
// the change reaches a constraint already in use.
class JointTest : public PhysicsTest {
protected:
    /// A 1 kg bar whose left end (local -1 on X) hangs on the world at the origin.
    Node* Bar() {
        // The collider is sized and the node is not scaled, so the left end is at local x -1 and
        // not -0.5. No joint is added here: the caller must anchor the bar itself or it simply
        // falls.
        Node* bar = Box({1, 0, 0}, Vec3(2, 0.2f, 0.2f));
        return bar;
    }
    /// Angle of the bar below the horizontal, degrees.
    static float Droop(Node* bar) {
        // This is the direction from the world origin to the bar's centre, so it holds only for a
        // bar pivoting at the origin in the XY plane. A centre at (0.866, -0.5) gives 30.
        return std::atan2(-bar->Position().y, bar->Position().x) * Math::Rad2Deg;
    }

    class BreakListener final : public Component {
    public:
        void OnJointBreak(float force) override { breakForce = force; }
        // Negative until a break is reported, so a check for a force above 5 also fails when the
        // callback never came.
        float breakForce = -1;
    };
};

TEST_F(JointTest, HingeLimitHoldsAgainstGravity) {
    Node* free = Bar();
    auto* freeHinge = free->AddComponent<HingeJoint>();
    freeHinge->SetAnchor({-1, 0, 0});
    // Turning about Z swings the bar in the XY plane, the one gravity pulls in and Droop measures.
    freeHinge->SetAxis({0, 0, 1});
    // Set 3 along Z to keep clear of the free bar; its pivot still has x and y at 0, so the angle
    // can be read from the position below.
    Node* limited = Box({1, 0, 3}, Vec3(2, 0.2f, 0.2f));
    auto* hinge = limited->AddComponent<HingeJoint>();
    hinge->SetAnchor({-1, 0, 0});
    hinge->SetAxis({0, 0, 1});
    hinge->SetUseLimits(true);
    hinge->SetLimits({-30, 30, 0});

    float worst = 0, freeWorst = 0;
    for (int i = 0; i < 150; ++i) {
        Step();
        // The largest angle over all steps is kept, because a limit that was overshot and then
        // recovered would look right at the end.
        worst = std::max(worst, std::fabs(hinge->Angle()));
        freeWorst = std::max(freeWorst, Droop(free));
        // The end stays on the pivot.
        EXPECT_LT(Math::Distance(limited->TransformPoint({-1, 0, 0}), Vec3(0, 0, 3)), 0.02f);
    }
    EXPECT_GT(freeWorst, 80);  // without a limit it swings well past
    EXPECT_LT(worst, 31.5f);
    // The sag is checked from the body's position and again from the joint's own Angle(), so an
    // error in one cannot hide behind the other.
    EXPECT_NEAR(std::atan2(-limited->Position().y, limited->Position().x) * Math::Rad2Deg, 30, 1.5f);
    EXPECT_NEAR(std::fabs(hinge->Angle()), 30, 1.5f);
}

TEST_F(JointTest, HingeMotorTurnsTheBody) {
    // Without gravity only the hinge and its motor act on the body, so its spin can be compared
    // directly with the motor's target.
    Physics::SetGravity(Vec3(0.0f));
    Node* wheel = Box({0, 0, 0});
    auto* hinge = wheel->AddComponent<HingeJoint>();
    hinge->SetAxis({0, 1, 0});
    hinge->SetUseMotor(true);
    hinge->SetMotor({90, 100, false});  // 90 degrees a second
    Step(25);
    EXPECT_NEAR(Math::Length(Body(wheel)->AngularVelocity()), 90 * Math::Deg2Rad, 0.02f);
    // 25 steps of 0.02 s make 0.5 s, which at 90 degrees a second is 45; the 3 degrees of slack
    // leave room for spinning up.
    EXPECT_NEAR(std::fabs(hinge->Angle()), 45, 3);
    EXPECT_LT(Math::Length(wheel->Position()), 1e-3f);
}

TEST_F(JointTest, FixedJointHoldsAndBreaksPastItsForce) {
    Node* held = Box({0, 5, 0});
    held->AddComponent<FixedJoint>();
    Node* fragile = Box({3, 5, 0});
    auto* joint = fragile->AddComponent<FixedJoint>();
    joint->SetBreakForce(5);  // less than its weight, 9.81 N
    auto* listener = fragile->AddComponent<BreakListener>();
    // The raw joint pointer dangles once the joint is destroyed, so the test asks the Ref instead.
    Ref<FixedJoint> jointRef(joint);
    Step(50);
    EXPECT_NEAR(held->Position().y, 5, 0.01f);
    EXPECT_GT(listener->breakForce, 5);
    EXPECT_EQ(jointRef.Get(), nullptr);  // destroyed once broken
    // One second of free fall covers about 4.9, so a body let go early from y 5 ends well below 2.
    EXPECT_LT(fragile->Position().y, 2);
}

TEST_F(JointTest, AJointMadeBreakableWhileHoldingBreaks) {
    Node* fragile = Box({3, 5, 0});
    auto* joint = fragile->AddComponent<FixedJoint>();
    Ref<FixedJoint> jointRef(joint);
    // The joint first carries the full weight with no break force set; the lower limit must then
    // reach a joint that is already holding.
    Step(10);
    ASSERT_NE(jointRef.Get(), nullptr);
    joint->SetBreakForce(5);
    Step(10);
    EXPECT_EQ(jointRef.Get(), nullptr);
}

TEST_F(JointTest, ConnectingAndDisconnectingAtRunTime) {
    Node* anchor = Box({0, 5, 0});
    Body(anchor)->SetIsKinematic(true);
    Node* load = Box({0, 3.5f, 0}, Vec3(0.5f));
    // Falling a few centimetres first makes the offset at connecting differ from the 1.5 the
    // bodies were built with.
    Step(5);
    EXPECT_LT(load->Position().y, 3.5f);
    auto* joint = load->AddComponent<FixedJoint>();
    joint->SetConnectedBody(Body(anchor));
    Vec3 caught = load->Position();
    // 50 moves of 0.02 take the anchor from x 0 to x 1.
    for (int i = 0; i < 50; ++i) {
        Body(anchor)->MovePosition(anchor->Position() + Vec3(0.02f, 0, 0));
        Step();
    }
    // Carried along by the kinematic body, keeping the offset it had when connected.
    EXPECT_NEAR(load->Position().x, 1.0f, 0.02f);
    EXPECT_NEAR(load->Position().y, caught.y, 0.02f);
    // The connected anchor is in the connected body's space: that body stays at y 5 unrotated, so
    // the value is the load's height less 5, a little below -1.5.
    EXPECT_NEAR(joint->ConnectedAnchor().y, caught.y - 5, 1e-3f);
    // Disconnected, it holds on to the world where it is.
    joint->SetConnectedBody(nullptr);
    // The anchor goes on to x 1.4 while the load must stay at 1.
    for (int i = 0; i < 20; ++i) {
        Body(anchor)->MovePosition(anchor->Position() + Vec3(0.02f, 0, 0));
        Step();
    }
    EXPECT_NEAR(load->Position().x, 1.0f, 0.02f);
    joint->SetEnabled(false);
    Step(20);
    EXPECT_LT(load->Position().y, caught.y - 0.5f);
}

TEST_F(JointTest, ConfigurableJointLimitsOnlyWhatItIsTold) {
    Node* slider = Box({0, 5, 0});
    auto* joint = slider->AddComponent<ConfigurableJoint>();
    joint->SetAxis({0, 1, 0});  // x motion along world up
    joint->SetSecondaryAxis({1, 0, 0});
    joint->SetXMotion(ConfigurableJointMotion::Limited);
    // The limit reaches 0.5 either way from where the joint was made, so gravity takes the body
    // from y 5 to 4.5.
    joint->SetLinearLimit({0.5f, 0, 0});
    joint->SetYMotion(ConfigurableJointMotion::Locked);
    joint->SetZMotion(ConfigurableJointMotion::Locked);
    joint->SetAngularXMotion(ConfigurableJointMotion::Locked);
    joint->SetAngularYMotion(ConfigurableJointMotion::Locked);
    joint->SetAngularZMotion(ConfigurableJointMotion::Locked);
    // A sideways push tries the locks: unhindered, it would carry the body 6 units in the 2 s that
    // follow.
    Body(slider)->SetVelocity({3, 0, 0});
    Step(100);
    EXPECT_NEAR(slider->Position().y, 4.5f, 0.02f);  // slid down to the limit
    EXPECT_NEAR(slider->Position().x, 0, 0.01f);     // locked sideways
    joint->SetXMotion(ConfigurableJointMotion::Free);
    Step(25);
    EXPECT_LT(slider->Position().y, 3.5f);
}

TEST_F(JointTest, CharacterJointKeepsTheLimbWithinItsSwing) {
    // A limb hanging sideways from the world, twist axis along it, swings limited to 20 degrees.
    Node* limb = Box({1, 0, 0}, Vec3(2, 0.2f, 0.2f));
    auto* joint = limb->AddComponent<CharacterJoint>();
    joint->SetAnchor({-1, 0, 0});
    joint->SetAxis({1, 0, 0});
    joint->SetSwingAxis({0, 0, 1});
    // Both swings get the same limit, so the limb sags to 20 degrees whichever of the two gravity
    // works on.
    joint->SetSwing1Limit({20, 0, 0});
    joint->SetSwing2Limit({20, 0, 0});
    Step(150);
    EXPECT_NEAR(Droop(limb), 20, 2.5f);
    EXPECT_LT(Math::Distance(limb->TransformPoint({-1, 0, 0}), Vec3(0.0f)), 0.03f);
}

TEST_F(JointTest, BodyTurnedKinematicAtRunTimeHoldsItsJointedLimb) {
    Node* torso = Box({0, 5, 0});
    Node* arm = Box({1.0f, 5, 0}, Vec3(1, 0.2f, 0.2f));
    auto* joint = arm->AddComponent<CharacterJoint>();
    // The arm's left end lies at x 0.5, exactly on the torso's right face, so the joint starts
    // without any error to correct.
    joint->SetAnchor({-0.5f, 0, 0});
    joint->SetConnectedBody(Body(torso));
    Step(10);
    EXPECT_LT(torso->Position().y, 5 - 0.1f);  // both falling
    Body(torso)->SetIsKinematic(true);
    Vec3 held = torso->Position();
    Step(50);
    // Compared exactly: a kinematic torso must not give way at all to the limb's pull, and the
    // speed it had while falling must be gone.
    EXPECT_EQ(torso->Position(), held);
    EXPECT_EQ(Body(torso)->Velocity(), Vec3(0.0f));
    // The limb still hangs from the torso, now swinging below it.
    EXPECT_LT(Math::Distance(arm->TransformPoint({-0.5f, 0, 0}), torso->TransformPoint({0.5f, 0, 0})), 0.03f);
    Body(torso)->SetIsKinematic(false);
    Step(10);
    EXPECT_LT(torso->Position().y, held.y - 0.1f);
}

TEST_F(JointTest, ManualConnectedAnchorPullsTheBodyThere) {
    Node* load = Box({0, 4, 0}, Vec3(0.5f));
    auto* joint = load->AddComponent<ConfigurableJoint>();
    // Left on, the connected anchor would be taken from where the body already is, and there would
    // be nothing to pull it from y 4 to 5.
    joint->SetAutoConfigureConnectedAnchor(false);
    joint->SetConnectedAnchor({0, 5, 0});  // world space: no connected body
    joint->SetXMotion(ConfigurableJointMotion::Locked);
    joint->SetYMotion(ConfigurableJointMotion::Locked);
    joint->SetZMotion(ConfigurableJointMotion::Locked);
    Step(100);
    EXPECT_NEAR(load->Position().y, 5, 0.02f);
    EXPECT_EQ(joint->ConnectedAnchor(), Vec3(0, 5, 0));
}

}  // namespace
