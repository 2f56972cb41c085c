/*
 * Turns joint components into Bullet constraints. OnEnable hands the joint to the physics world;
 * after that, setters store a value and raise flags in the joint's state, and the world calls
 * Build to make a fresh constraint from the two bodies and frames in the JointBuild. While a joint
 * has no state, setters only store, and the force, torque and angle getters return zero. The
 * fields hold angles in degrees and Bullet wants radians, so each Build with limits converts them.
 * Bullet numbers the axes 0-2 for movement along X, Y and Z, and 3-5 for turning about them.
 */
#include "engine/physics/joint.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics_private.h"

namespace {
constexpr float kDeg = Math::Deg2Rad;

// 6-DOF limits: lo == hi locks, lo > hi frees, lo < hi limits.
void SetAxisMotion(btGeneric6DofSpring2Constraint& c, int axis, ConfigurableJointMotion motion, float lo,
                   float hi) {
    // lo and hi are read for Limited alone, so callers can pass their range whatever the motion
    // is. Ranges for axes 3-5 must already be in radians.
    switch (motion) {
        case ConfigurableJointMotion::Locked:
            c.setLimit(axis, 0, 0);
            break;
        case ConfigurableJointMotion::Limited:
            c.setLimit(axis, lo, hi);
            break;
        case ConfigurableJointMotion::Free:
            c.setLimit(axis, 1, -1);
            break;
    }
}
}  // namespace

Joint::Joint() = default;
Joint::~Joint() = default;

void Joint::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("connectedBody", connectedBody_);
    v("anchor", anchor_);
    v("connectedAnchor", connectedAnchor_);
    v("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor_);
    v("axis", axis_);
    v("breakForce", breakForce_);
    v("breakTorque", breakTorque_);
    v("enableCollision", enableCollision_);
    if (state_) state_->impl->breakableStale = true;  // the fields may have been written
}

void Joint::OnEnable() {
    PhysicsWorldImpl::Of(world())->AddJoint(this);
}

void Joint::OnDisable() {
    // The way to the world is kept in the state, so without one there is nothing to remove the
    // joint from.
    if (state_) state_->impl->RemoveJoint(this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    // A new partner is a frame change: the rest pose has to be measured anew between the new pair
    // of bodies.
    FrameChanged();
}
void Joint::SetAnchor(Vec3 anchor) {
    anchor_ = anchor;
    FrameChanged();
}
void Joint::SetConnectedAnchor(Vec3 anchor) {
    connectedAnchor_ = anchor;
    FrameChanged();
}
void Joint::SetAutoConfigureConnectedAnchor(bool automatic) {
    autoConfigureConnectedAnchor_ = automatic;
    FrameChanged();
}
void Joint::SetAxis(Vec3 axis) {
    axis_ = axis;
    FrameChanged();
}
void Joint::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    // Not a frame change, so switching collisions keeps the rest pose even if the bodies have
    // drifted from it.
    SettingsChanged();
}

Vec3 Joint::CurrentForce() const {
    // Bullet records feedback for each body separately. B is the joint's own body and A the
    // connected one, so reading A would give the reaction on the other side.
    return state_ && state_->constraint ? ToVec(state_->feedback.m_appliedForceBodyB) : Vec3(0.0f);
}
Vec3 Joint::CurrentTorque() const {
    return state_ && state_->constraint ? ToVec(state_->feedback.m_appliedTorqueBodyB) : Vec3(0.0f);
}

void Joint::SetBreakForce(float force) {
    breakForce_ = force;
    // The thresholds are not arguments of any Build, so the joint is not marked dirty; this flag
    // alone tells the world that its break data is out of date.
    if (state_) state_->impl->breakableStale = true;
}
void Joint::SetBreakTorque(float torque) {
    breakTorque_ = torque;
    if (state_) state_->impl->breakableStale = true;
}

void Joint::SettingsChanged() {
    if (!state_) return;
    // Two levels of flag: this one names the joint to remake, the world's jointsDirty says that
    // there is at least one. framesValid is left alone, so the new constraint keeps the old rest
    // pose.
    state_->dirty = true;
    state_->impl->jointsDirty = true;
}

void Joint::FrameChanged() {
    if (!state_) return;
    // Drops the stored frames on top of what SettingsChanged does. If the body has moved 1 unit
    // since it was connected, that offset becomes part of the new rest pose.
    state_->framesValid = false;
    state_->dirty = true;
    state_->impl->jointsDirty = true;
}

void JointLimits::Fields(FieldVisitor& v) {
    v("min", min);
    v("max", max);
    v("bounciness", bounciness);
}
void JointSpring::Fields(FieldVisitor& v) {
    v("spring", spring);
    v("damper", damper);
    v("targetPosition", targetPosition);
}
void JointMotor::Fields(FieldVisitor& v) {
    v("targetVelocity", targetVelocity);
    v("force", force);
    v("freeSpin", freeSpin);
}
void SoftJointLimit::Fields(FieldVisitor& v) {
    v("limit", limit);
    v("bounciness", bounciness);
    v("contactDistance", contactDistance);
}
void SoftJointLimitSpring::Fields(FieldVisitor& v) {
    v("spring", spring);
    v("damper", damper);
}

// Fixed -------------------------------------------------------------------------------------------

void FixedJoint::Build(JointBuild& b) const {
    // The two frames say everything a fixed joint needs: Bullet holds them together in place and
    // rotation.
    b.constraint = std::make_unique<btFixedConstraint>(*b.a, *b.b, b.frameA, b.frameB);
}

// Hinge -------------------------------------------------------------------------------------------

void HingeJoint::Fields(FieldVisitor& v) {
    Joint::Fields(v);
    v("useLimits", useLimits_);
    v("limits", limits_);
    v("useSpring", useSpring_);
    v("spring", spring_);
    v("useMotor", useMotor_);
    v("motor", motor_);
}

void HingeJoint::Build(JointBuild& b) const {
    // The hinge turns about the frame's X axis, the free first axis of an XYZ 6-DOF joint.
    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*b.a, *b.b, b.frameA, b.frameB, RO_XYZ);
    // Equal lower and upper limits lock all three linear axes, which keeps the two anchors
    // together.
    c->setLinearLowerLimit(btVector3(0, 0, 0));
    c->setLinearUpperLimit(btVector3(0, 0, 0));
    // Limits of -90 and 45 degrees become about -1.571 and 0.785 radians. Without limits, the
    // reversed pair 1, -1 lets the hinge turn freely.
    if (useLimits_)
        c->setLimit(3, limits_.min * kDeg, limits_.max * kDeg);
    else
        c->setLimit(3, 1, -1);
    // Locking the turns about Y and Z leaves X as the one free axis, which is what makes this
    // 6-DOF joint a hinge.
    c->setLimit(4, 0, 0);
    c->setLimit(5, 0, 0);
    c->setBounce(3, limits_.bounciness);
    if (useMotor_) {
        c->enableMotor(3, true);
        // The speed is an angle per second and is converted as well: 180 degrees per second
        // becomes about 3.14 radians per second. The torque on the next line is passed as it is.
        c->setTargetVelocity(3, motor_.targetVelocity * kDeg);
        c->setMaxMotorForce(3, motor_.force);
    }
    if (useSpring_) {
        c->enableSpring(3, true);
        // The false turns off Bullet's own capping of stiffness, and of damping below, so the
        // values act exactly as set. The motor and the spring are separate switches on the same
        // axis and can both be on.
        c->setStiffness(3, spring_.spring, false);
        c->setDamping(3, spring_.damper, false);
        // The spring pulls towards this angle, measured from the rest pose: 60 degrees is passed
        // as about 1.047.
        c->setEquilibriumPoint(3, spring_.targetPosition * kDeg);
    }
    b.constraint = std::move(c);
}

void HingeJoint::SetUseLimits(bool use) {
    useLimits_ = use;
    SettingsChanged();
}
void HingeJoint::SetLimits(JointLimits limits) {
    limits_ = limits;
    SettingsChanged();
}
void HingeJoint::SetUseSpring(bool use) {
    useSpring_ = use;
    SettingsChanged();
}
void HingeJoint::SetSpring(JointSpring spring) {
    spring_ = spring;
    SettingsChanged();
}
void HingeJoint::SetUseMotor(bool use) {
    useMotor_ = use;
    SettingsChanged();
}
void HingeJoint::SetMotor(JointMotor motor) {
    motor_ = motor;
    SettingsChanged();
}

// The cast relies on Build above making this very constraint type; change both together.
float HingeJoint::Angle() const {
    if (!State() || !State()->constraint) return 0;
    auto* c = static_cast<btGeneric6DofSpring2Constraint*>(State()->constraint.get());
    // getAngle returns a stored value, so the transforms are worked out again first to get the
    // angle at the bodies' present poses. Index 0 is the turn about X, the hinge axis.
    c->calculateTransforms();
    return c->getAngle(0) * Math::Rad2Deg;
}

// Character ---------------------------------------------------------------------------------------

void CharacterJoint::Fields(FieldVisitor& v) {
    Joint::Fields(v);
    v("swingAxis", swingAxis_);
    v("lowTwistLimit", lowTwistLimit_);
    v("highTwistLimit", highTwistLimit_);
    v("swing1Limit", swing1Limit_);
    v("swing2Limit", swing2Limit_);
    v("twistLimitSpring", twistLimitSpring_);
    v("swingLimitSpring", swingLimitSpring_);
}

void CharacterJoint::Build(JointBuild& b) const {
    // Bullet's twist range is symmetric: turn the connected frame to the middle of the range.
    float low = lowTwistLimit_.limit * kDeg;
    float high = highTwistLimit_.limit * kDeg;
    // Limits given in reverse are put in order, or the half range passed to setLimit would be
    // negative.
    if (high < low) std::swap(low, high);
    // With limits of -20 and 70 degrees the frame turns by 25 and the twist span below is 45,
    // which gives 25 - 45 = -20 and 25 + 45 = 70 again. Multiplying on the right turns about the
    // frame's own X axis, the twist axis.
    btTransform frameA = b.frameA * btTransform(btQuaternion(btVector3(1, 0, 0), (low + high) * 0.5f));
    auto c = std::make_unique<btConeTwistConstraint>(*b.a, *b.b, frameA, b.frameB);
    // Bullet's swing span 1 is about the frame's Z axis and span 2 about Y; swing1 is about Y.
    c->setLimit(swing2Limit_.limit * kDeg, swing1Limit_.limit * kDeg, (high - low) * 0.5f);
    // The cone-twist constraint has one damping value for twist and swing together, so the larger
    // one is used. With both at zero Bullet's default damping stays.
    if (twistLimitSpring_.damper > 0 || swingLimitSpring_.damper > 0)
        c->setDamping(std::max(twistLimitSpring_.damper, swingLimitSpring_.damper));
    b.constraint = std::move(c);
}

void CharacterJoint::SetSwingAxis(Vec3 axis) {
    swingAxis_ = axis;
    // The swing axis belongs to the joint's frame, unlike the limits below, so the rest pose is
    // taken again.
    FrameChanged();
}
void CharacterJoint::SetLowTwistLimit(SoftJointLimit limit) {
    lowTwistLimit_ = limit;
    SettingsChanged();
}
void CharacterJoint::SetHighTwistLimit(SoftJointLimit limit) {
    highTwistLimit_ = limit;
    SettingsChanged();
}
void CharacterJoint::SetSwing1Limit(SoftJointLimit limit) {
    swing1Limit_ = limit;
    SettingsChanged();
}
void CharacterJoint::SetSwing2Limit(SoftJointLimit limit) {
    swing2Limit_ = limit;
    SettingsChanged();
}
void CharacterJoint::SetTwistLimitSpring(SoftJointLimitSpring spring) {
    twistLimitSpring_ = spring;
    SettingsChanged();
}
void CharacterJoint::SetSwingLimitSpring(SoftJointLimitSpring spring) {
    swingLimitSpring_ = spring;
    SettingsChanged();
}

// Configurable ------------------------------------------------------------------------------------

void ConfigurableJoint::Fields(FieldVisitor& v) {
    Joint::Fields(v);
    v("secondaryAxis", secondaryAxis_);
    v("xMotion", xMotion_);
    v("yMotion", yMotion_);
    v("zMotion", zMotion_);
    v("angularXMotion", angularXMotion_);
    v("angularYMotion", angularYMotion_);
    v("angularZMotion", angularZMotion_);
    v("linearLimit", linearLimit_);
    v("lowAngularXLimit", lowAngularXLimit_);
    v("highAngularXLimit", highAngularXLimit_);
    v("angularYLimit", angularYLimit_);
    v("angularZLimit", angularZLimit_);
}

void ConfigurableJoint::Build(JointBuild& b) const {
    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*b.a, *b.b, b.frameA, b.frameB, RO_XYZ);
    // The common engine limits the distance; Bullet limits each axis (a box around the anchor).
    float d = std::fabs(linearLimit_.limit);
    // A limit of 2 allows -2 to 2 on each limited axis, so with all three limited a corner of the
    // box is about 3.46 away. The absolute value matters: a negative limit would put lo above hi
    // and free the axis.
    SetAxisMotion(*c, 0, xMotion_, -d, d);
    SetAxisMotion(*c, 1, yMotion_, -d, d);
    SetAxisMotion(*c, 2, zMotion_, -d, d);
    // Only the turn about X has separate low and high limits; Y and Z below are symmetric, so 30
    // degrees gives about -0.524 to 0.524 radians.
    SetAxisMotion(*c, 3, angularXMotion_, lowAngularXLimit_.limit * kDeg, highAngularXLimit_.limit * kDeg);
    float y = std::fabs(angularYLimit_.limit) * kDeg;
    float z = std::fabs(angularZLimit_.limit) * kDeg;
    SetAxisMotion(*c, 4, angularYMotion_, -y, y);
    SetAxisMotion(*c, 5, angularZMotion_, -z, z);
    // Bounciness is applied to the three linear axes, all from the one linear limit.
    for (int i = 0; i < 3; ++i) c->setBounce(i, linearLimit_.bounciness);
    b.constraint = std::move(c);
}

void ConfigurableJoint::SetSecondaryAxis(Vec3 axis) {
    secondaryAxis_ = axis;
    FrameChanged();
}
void ConfigurableJoint::SetXMotion(ConfigurableJointMotion m) {
    xMotion_ = m;
    SettingsChanged();
}
void ConfigurableJoint::SetYMotion(ConfigurableJointMotion m) {
    yMotion_ = m;
    SettingsChanged();
}
void ConfigurableJoint::SetZMotion(ConfigurableJointMotion m) {
    zMotion_ = m;
    SettingsChanged();
}
void ConfigurableJoint::SetAngularXMotion(ConfigurableJointMotion m) {
    angularXMotion_ = m;
    SettingsChanged();
}
void ConfigurableJoint::SetAngularYMotion(ConfigurableJointMotion m) {
    angularYMotion_ = m;
    SettingsChanged();
}
void ConfigurableJoint::SetAngularZMotion(ConfigurableJointMotion m) {
    angularZMotion_ = m;
    SettingsChanged();
}
void ConfigurableJoint::SetLinearLimit(SoftJointLimit limit) {
    linearLimit_ = limit;
    SettingsChanged();
}
void ConfigurableJoint::SetLowAngularXLimit(SoftJointLimit limit) {
    lowAngularXLimit_ = limit;
    SettingsChanged();
}
void ConfigurableJoint::SetHighAngularXLimit(SoftJointLimit limit) {
    highAngularXLimit_ = limit;
    SettingsChanged();
}
void ConfigurableJoint::SetAngularYLimit(SoftJointLimit limit) {
    angularYLimit_ = limit;
    SettingsChanged();
}
void ConfigurableJoint::SetAngularZLimit(SoftJointLimit limit) {
    angularZLimit_ = limit;
    SettingsChanged();
}
