/*
 * Keeps a body's settings in plain fields and mirrors them into Bullet through state_ while that
 * exists. A change reaches Bullet by one of three routes: written straight to the btRigidBody, by
 * asking the physics world for a rebuild, or gathered in the state (pushes and move targets) for
 * the step to use. Readers prefer the Bullet values and otherwise fall back to the stored fields
 * or the node's pose. Enabling hands the body to the world's physics and disabling takes it out,
 * so any method here must cope with a null state_.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/physics/physics_private.h"

namespace {
// Shared by Fields and SetMass, so both go by the same limit.
constexpr FieldRange kMass = FieldRange::Above(0);
constexpr FieldRange kNonNegative = FieldRange::AtLeast(0);
constexpr FieldRange kIterations = FieldRange::AtLeast(1);

// Null both without a state and when the state exists but its body is not in the world. Callers
// that need a live Bullet pose test this; those that just store values for later test state_
// alone.
btRigidBody* Simulated(const Rigidbody& body) {
    BodyState* s = body.State();
    return s && s->inWorld ? s->rb.get() : nullptr;
}
}  // namespace

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("mass", mass_, kMass);
    v("drag", drag_, kNonNegative);
    v("angularDrag", angularDrag_, kNonNegative);
    v("useGravity", useGravity_);
    v("isKinematic", isKinematic_);
    v("constraints", constraints_);
    v("maxAngularVelocity", maxAngularVelocity_, kNonNegative);
    v("collisionDetectionMode", collisionDetectionMode_);
    v("sleepThreshold", sleepThreshold_, kNonNegative);
    v("solverIterations", solverIterations_, kIterations);
    v("solverVelocityIterations", solverVelocityIterations_, kIterations);
    v("automaticCenterOfMass", automaticCenterOfMass_);
    v("centerOfMass", centerOfMass_);
}

void Rigidbody::OnEnable() {
    PhysicsWorldImpl::Of(world())->AddBody(this);
}

void Rigidbody::OnDisable() {
    if (state_) state_->impl->RemoveBody(this);
}

void Rigidbody::OnParentChanged() {
    if (!state_) return;
    // Reparenting makes the world's body order stale.
    state_->impl->bodiesSorted = false;
    // Colliders between the old and the new parent may change hands.
    std::vector<Collider*> below;
    node()->GetComponentsInChildren(below);
    for (Collider* c : below)
        if (c->State() && c->State()->impl) state_->impl->Rehome(c);
}

// A mass out of range is logged and refused, not clamped, so the divisions by mass_ in this class
// keep a positive divisor.
void Rigidbody::SetMass(float mass) {
    if (!kMass.Contains(mass)) {
        Log::Error("Rigidbody.SetMass: expected {}, found {}; the mass stays {}", kMass.Describe(), mass,
                   mass_);
        return;
    }
    mass_ = mass;
    // Fixed moments must survive a mass change, so the per-kilogram value is worked out again: a
    // moment of 2 at 4 kg is stored as 0.5, and 0.5 * 4 gives 2 back. Automatic moments skip this
    // and scale with the mass.
    if (state_ && inertiaTensor_ != Vec3(0.0f)) state_->inertiaPerMass = ToBt(inertiaTensor_ / mass_);
    if (btRigidBody* rb = Simulated(*this); rb && !KinematicInBullet()) {
        rb->setMassProps(mass_, state_->inertiaPerMass * mass_);
        // Refreshes the world-space inverse inertia, which AddTorque reads directly.
        rb->updateInertiaTensor();
    }
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    if (state_) state_->impl->RequestRebuild(this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    // Read before constraints_ changes, because KinematicInBullet depends on it. Entering or
    // leaving FreezeAll on a non-kinematic body switches how Bullet holds it, which takes a
    // rebuild.
    const bool wasKinematicInBullet = KinematicInBullet();
    constraints_ = constraints;
    if (!state_) return;
    if (wasKinematicInBullet != KinematicInBullet()) state_->impl->RequestRebuild(this);
    // A factor of 0 locks an axis and 1 leaves it free: FreezePositionY alone gives linear (1, 0,
    // 1) and angular (1, 1, 1).
    auto axis = [&](RigidbodyConstraints bit) { return HasAny(constraints, bit) ? 0.0f : 1.0f; };
    btVector3 linear(axis(RigidbodyConstraints::FreezePositionX), axis(RigidbodyConstraints::FreezePositionY),
                     axis(RigidbodyConstraints::FreezePositionZ));
    btVector3 angular(axis(RigidbodyConstraints::FreezeRotationX),
                      axis(RigidbodyConstraints::FreezeRotationY),
                      axis(RigidbodyConstraints::FreezeRotationZ));
    btRigidBody& rb = *state_->rb;
    rb.setLinearFactor(linear);
    rb.setAngularFactor(angular);
    // The solver only scales its own pushes: a frozen axis must also lose its velocity.
    rb.setLinearVelocity(rb.getLinearVelocity() * linear);
    rb.setAngularVelocity(rb.getAngularVelocity() * angular);
}

// The mode is stored even without a Bullet body. Every mode other than Discrete gets the same
// swept-sphere treatment.
void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    collisionDetectionMode_ = mode;
    btRigidBody* rb = state_ ? state_->rb.get() : nullptr;
    if (!rb) return;
    if (mode == CollisionDetectionMode::Discrete || !rb->getCollisionShape()) {
        // A threshold of 0 switches Bullet's continuous test off.
        rb->setCcdMotionThreshold(0);
        return;
    }
    // Sweep when a step moves the body further than the smallest half size of its shape.
    btVector3 lo, hi;
    rb->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 e = (hi - lo) * 0.5f;
    // A shape measuring 1 x 0.2 x 0.6 has half sizes 0.5, 0.1 and 0.3, so r is 0.1 and the swept
    // radius 0.08. The 0.01 floor keeps a flat shape from producing 0, which would turn sweeping
    // off.
    float r = std::max(0.01f, std::min({e.x(), e.y(), e.z()}));
    rb->setCcdMotionThreshold(r);
    rb->setCcdSweptSphereRadius(r * 0.8f);
}

void Rigidbody::SetSleepThreshold(float threshold) {
    sleepThreshold_ = std::max(0.0f, threshold);
    if (state_) state_->impl->ApplySleepThreshold(*this);
}

void Rigidbody::SetSolverIterations(int iterations) {
    // Clamped to at least 1 instead of refused; the new count reaches Bullet through the rebuild.
    solverIterations_ = std::max(1, iterations);
    if (state_) state_->impl->RequestRebuild(this);
}

void Rigidbody::SetSolverVelocityIterations(int iterations) {
    solverVelocityIterations_ = std::max(1, iterations);
    if (state_) state_->impl->RequestRebuild(this);
}

// The state holds the offset with the node's scale applied, so dividing by the scale returns it to
// local space: an offset of 1 under scale 2 reads 0.5. An axis scaled to almost zero is returned
// undivided.
Vec3 Rigidbody::CenterOfMass() const {
    if (!state_ || !state_->inWorld) return centerOfMass_;
    Vec3 scale = node()->LossyScale();
    Vec3 p = ToVec(state_->com.getOrigin());
    auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
    return {div(p.x, scale.x), div(p.y, scale.y), div(p.z, scale.z)};
}

void Rigidbody::SetCenterOfMass(Vec3 local) {
    centerOfMass_ = local;
    automaticCenterOfMass_ = false;
    if (state_) state_->impl->RequestRebuild(this);
}

void Rigidbody::SetAutomaticCenterOfMass(bool automatic) {
    // Turning the automatic centre on drops the one set by hand; turning it off leaves
    // centerOfMass_ as it is.
    if (automatic) centerOfMass_ = Vec3(0.0f);
    automaticCenterOfMass_ = automatic;
    if (state_) state_->impl->RequestRebuild(this);
}

Vec3 Rigidbody::WorldCenterOfMass() const {
    if (btRigidBody* rb = Simulated(*this)) return ToVec(rb->getCenterOfMassPosition());
    return node()->TransformPoint(centerOfMass_);
}

Vec3 Rigidbody::InertiaTensor() const {
    if (!state_) return inertiaTensor_ != Vec3(0.0f) ? inertiaTensor_ : Vec3(0.1f * mass_);
    return ToVec(state_->inertiaPerMass * mass_);
}

void Rigidbody::SetInertiaTensor(Vec3 tensor) {
    // Written as a negated test so that NaN moments are refused too.
    if (tensor != Vec3(0.0f) && !(tensor.x > 0 && tensor.y > 0 && tensor.z > 0)) {
        Log::Error("Rigidbody.SetInertiaTensor: expected moments > 0 (or all 0), found ({}, {}, {})",
                   tensor.x, tensor.y, tensor.z);
        return;
    }
    inertiaTensor_ = tensor;
    // The automatic moments come from the colliders: the body is rebuilt to find them again.
    if (tensor == Vec3(0.0f)) {
        if (state_) state_->impl->RequestRebuild(this);
        return;
    }
    if (!state_) return;
    // Kept per kilogram because InertiaTensor and SetMass multiply by the mass: 6 at 3 kg is
    // stored as 2.
    state_->inertiaPerMass = ToBt(tensor / mass_);
    if (btRigidBody* rb = Simulated(*this); rb && !KinematicInBullet()) {
        rb->setMassProps(mass_, state_->inertiaPerMass * mass_);
        rb->updateInertiaTensor();
    }
}

Vec3 Rigidbody::Velocity() const {
    return state_ ? ToVec(state_->rb->getLinearVelocity()) : velocity_;
}

// Without a state the value waits in velocity_. With one, a kinematic body ignores the call and
// frozen axes are zeroed by the linear factor.
void Rigidbody::SetVelocity(Vec3 velocity) {
    if (!state_) {
        velocity_ = velocity;
        return;
    }
    if (isKinematic_) return;
    state_->rb->setLinearVelocity(ToBt(velocity) * state_->rb->getLinearFactor());
    // Setting zero does not wake a sleeping body.
    if (Math::SqrLength(velocity) > 0) state_->rb->activate(true);
}

Vec3 Rigidbody::AngularVelocity() const {
    return state_ ? ToVec(state_->rb->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
    if (!state_) {
        angularVelocity_ = velocity;
        return;
    }
    if (isKinematic_) return;
    btVector3 w = ToBt(velocity) * state_->rb->getAngularFactor();
    // Scales the whole vector, so the axis of spin is kept: 14 rad/s under a limit of 7 is halved.
    // Frozen axes are removed first and do not count towards the limit.
    if (float speed = w.length(); speed > maxAngularVelocity_) w *= maxAngularVelocity_ / speed;
    state_->rb->setAngularVelocity(w);
    if (Math::SqrLength(velocity) > 0) state_->rb->activate(true);
}

Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
    btRigidBody* rb = Simulated(*this);
    if (!rb) return Velocity();
    // Bullet expects the point relative to the centre of mass, in world axes, and adds the spin's
    // share to the linear velocity.
    return ToVec(rb->getVelocityInLocalPoint(ToBt(worldPoint) - rb->getCenterOfMassPosition()));
}

// Bullet's transform sits at the centre of mass, equal to node pose * com, so multiplying by the
// inverse of com recovers the node pose.
Vec3 Rigidbody::Position() const {
    if (btRigidBody* rb = Simulated(*this))
        return ToVec((rb->getWorldTransform() * state_->com.inverse()).getOrigin());
    return node()->Position();
}

Quat Rigidbody::Rotation() const {
    if (btRigidBody* rb = Simulated(*this))
        return ToQuat((rb->getWorldTransform() * state_->com.inverse()).getRotation());
    return node()->Rotation();
}

// Places the body from a node pose, the reverse of what Position and Rotation do. The body must be
// in the world, which both callers check through Simulated.
static void Teleport(Rigidbody& body, const btTransform& pose) {
    BodyState& s = *body.State();
    btTransform t = pose * s.com;
    s.rb->setWorldTransform(t);
    // Bullet derives a kinematic body's velocity from the gap between these two transforms, so
    // both must jump together.
    s.rb->setInterpolationWorldTransform(t);
    // Without this the broadphase would still hold the body's bounds at the old place.
    s.impl->dynamics.updateSingleAabb(s.rb.get());
    s.moved = true;
}

void Rigidbody::SetPosition(Vec3 position) {
    if (!Simulated(*this)) {
        node()->SetPosition(position);
        return;
    }
    Teleport(*this, btTransform(ToBt(Rotation()), ToBt(position)));
}

void Rigidbody::SetRotation(Quat rotation) {
    if (!Simulated(*this)) {
        node()->SetRotation(rotation);
        return;
    }
    // Normalised because a btTransform expects a unit quaternion.
    Teleport(*this, btTransform(ToBt(glm::normalize(rotation)), ToBt(Position())));
}

// With a state this just records a target and leaves the pose alone. The last position given
// before the target is consumed wins.
void Rigidbody::MovePosition(Vec3 position) {
    if (!state_) {
        node()->SetPosition(position);
        return;
    }
    // Takes the rotation from a pending target, so MoveRotation followed by MovePosition keeps
    // both; MoveRotation does the same with the position.
    btQuaternion rot = state_->hasTarget ? state_->target.getRotation() : ToBt(Rotation());
    state_->target = btTransform(rot, ToBt(position));
    state_->hasTarget = true;
}

void Rigidbody::MoveRotation(Quat rotation) {
    if (!state_) {
        node()->SetRotation(rotation);
        return;
    }
    btVector3 pos = state_->hasTarget ? state_->target.getOrigin() : ToBt(Position());
    state_->target = btTransform(ToBt(glm::normalize(rotation)), pos);
    state_->hasTarget = true;
}

// Pushes add up until they are consumed. Unlike SetVelocity, a push without a state is dropped,
// not kept for later.
void Rigidbody::AddAcceleration(Vec3 linear, Vec3 velocityChange) {
    if (!state_ || isKinematic_) return;
    state_->accel += ToBt(linear);
    state_->deltaV += ToBt(velocityChange);
    WakeForPush(Math::SqrLength(linear) + Math::SqrLength(velocityChange) > 0);
}

void Rigidbody::WakeForPush(bool pushed) {
    // Wakes a sleeping body but leaves an awake one's rest timer running, so a body held still
    // against a steady push can fall asleep.
    if (pushed && !state_->rb->isActive()) state_->rb->activate(true);
}

// Reduces the four modes to mass-free values: on a 2 kg body, 10 N becomes 5 m/s² and an impulse
// of 10 N·s becomes 5 m/s.
void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            AddAcceleration(force / mass_, Vec3(0.0f));
            break;
        case ForceMode::Acceleration:
            AddAcceleration(force, Vec3(0.0f));
            break;
        case ForceMode::Impulse:
            AddAcceleration(Vec3(0.0f), force / mass_);
            break;
        case ForceMode::VelocityChange:
            AddAcceleration(Vec3(0.0f), force);
            break;
    }
}

void Rigidbody::AddRelativeForce(Vec3 force, ForceMode mode) {
    AddForce(Rotation() * force, mode);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (!state_ || isKinematic_) return;
    btRigidBody& rb = *state_->rb;
    btVector3 t = ToBt(torque);
    // Force and impulse go through the inverse inertia; the other two modes ignore mass.
    if (mode == ForceMode::Force || mode == ForceMode::Impulse) t = rb.getInvInertiaTensorWorld() * t;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        state_->angularAccel += t;
    else
        state_->deltaW += t;
    WakeForPush(!t.isZero());
}

void Rigidbody::AddRelativeTorque(Vec3 torque, ForceMode mode) {
    AddTorque(Rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPosition, ForceMode mode) {
    if (!state_ || isKinematic_) return;
    AddForce(force, mode);
    // The turning part acts like a force (or impulse) of mass times the given value.
    Vec3 f = (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) ? force * mass_ : force;
    // Measured from the centre of mass, so a push whose line runs through it causes no turning.
    // For example, 3 m/s² on 2 kg gives f = 6, and at a right-angled arm of 0.5 m the torque is 3
    // N·m.
    Vec3 arm = worldPosition - WorldCenterOfMass();
    bool impulse = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    AddTorque(Math::Cross(arm, f), impulse ? ForceMode::Impulse : ForceMode::Force);
}

void Rigidbody::AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!state_ || isKinematic_) return;
    Vec3 p = WorldCenterOfMass();
    // Distance runs from the real centre of the blast to the centre of mass, not to the nearest
    // surface; upwardsModifier has no part in it.
    float distance = Math::Distance(p, position);
    if (radius > 0 && distance > radius) return;
    // Force 100 with radius 10 at distance 4 gives a falloff of 0.6, so 60 is applied; at exactly
    // the radius it reaches 0.
    float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    Vec3 dir = Math::Normalized(p - (position - Vec3(0, 1, 0) * upwardsModifier));
    AddForce(dir * (force * falloff), mode);
}

void Rigidbody::Sleep() {
    if (btRigidBody* rb = Simulated(*this); rb && !isKinematic_) {
        // Velocities are cleared first, so the body does not resume its old motion when woken.
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        rb->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    // The argument forces activation, which Bullet otherwise skips for static and kinematic
    // bodies.
    if (btRigidBody* rb = Simulated(*this)) rb->activate(true);
}

// A body outside the simulation reports false, not asleep.
bool Rigidbody::IsSleeping() const {
    btRigidBody* rb = Simulated(*this);
    return rb && rb->getActivationState() == ISLAND_SLEEPING;
}
