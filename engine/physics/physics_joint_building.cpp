// Bullet constraints of joint components, rebuilt whenever one of their bodies is.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/physics/physics_private.h"

namespace {
// Builds a rotation whose columns are x, y and z, with x along `primary` and y the part of
// `secondary` at right angles to it. With primary (0, 0, 2) and secondary (0, 1, 1), x is (0, 0,
// 1) and y is (0, 1, 0). A zero primary falls back to the X axis.
btMatrix3x3 Basis(Vec3 primary, Vec3 secondary) {
    Vec3 x = Math::Normalized(primary);
    if (Math::SqrLength(x) < 0.5f) x = Vec3(1, 0, 0);
    Vec3 y = secondary - x * Math::Dot(secondary, x);
    y = Math::Normalized(y);
    if (Math::SqrLength(y) < 0.5f) {
        // A secondary parallel to x leaves nothing to normalize, so a world axis stands in: Y, or
        // Z when x is itself nearly vertical.
        Vec3 other = std::fabs(x.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
        y = Math::Normalized(other - x * Math::Dot(other, x));
    }
    Vec3 z = Math::Cross(x, y);
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}
}  // namespace

// The world keeps a raw pointer to the constraint, so it is removed there before being freed.
// Callers that want the joint back mark it dirty themselves.
void PhysicsWorldImpl::DropJoint(Joint* joint) {
    JointState& s = *joint->State();
    if (!s.constraint) return;
    dynamics.removeConstraint(s.constraint.get());
    s.constraint.reset();
}

void PhysicsWorldImpl::DropJointsOf(Rigidbody* body) {
    btRigidBody* rb = body->State()->rb.get();
    for (Joint* j : joints) {
        JointState& s = *j->State();
        // A constraint refers to both its bodies, so the body may be on either side. The captured
        // frames stay valid for the rebuild.
        if (s.constraint && (&s.constraint->getRigidBodyA() == rb || &s.constraint->getRigidBodyB() == rb)) {
            DropJoint(j);
            s.dirty = true;
            jointsDirty = true;
        }
    }
}

static btTransform BodyNodePose(const BodyState& s) {
    // The Bullet pose is node pose times `com`; undoing `com` gives the node's pose without scale.
    return s.rb->getWorldTransform() * s.com.inverse();
}

void PhysicsWorldImpl::BuildJoint(Joint* joint) {
    JointState& s = *joint->State();
    // Cleared before the early returns, so a joint that cannot be built now waits until something
    // marks it dirty again.
    s.dirty = false;
    DropJoint(joint);
    if (s.broken) return;
    Rigidbody* self = joint->node()->GetComponent<Rigidbody>();
    if (!self) {
        Log::Warning("Joint on \"{}\" has no Rigidbody on its node; it does nothing", joint->node()->Name());
        return;
    }
    BodyState* selfState = self->State();
    if (!selfState || selfState->impl != this || !selfState->inWorld) return;  // built when the body is
    Rigidbody* other = joint->connectedBody_.Get();
    BodyState* otherState = other ? other->State() : nullptr;
    if (other && (!otherState || otherState->impl != this || !otherState->inWorld)) return;
    if (other == self) {
        Log::Warning("Joint on \"{}\" is connected to its own body; it does nothing", joint->node()->Name());
        return;
    }

    // Frames are captured once and reused: a rebuild after the bodies have drifted apart restores
    // the first relation instead of adopting the drift.
    if (!s.framesValid) {
        btTransform selfPose = BodyNodePose(*selfState);
        Vec3 selfScale = self->node()->LossyScale();
        s.frameThis =
            btTransform(Basis(joint->axis_, joint->FrameSecondaryAxis()), ToBt(joint->anchor_ * selfScale));
        btTransform worldFrame = selfPose * s.frameThis;
        if (other) {
            Vec3 otherScale = other->node()->LossyScale();
            // The same world frame seen from the other node, so both sides agree at the moment of
            // capture.
            s.frameOther = BodyNodePose(*otherState).inverse() * worldFrame;
            if (joint->autoConfigureConnectedAnchor_) {
                // Anchors are stored unscaled: an origin x of 3 under scale 2 becomes 1.5.
                Vec3 o = ToVec(s.frameOther.getOrigin());
                joint->connectedAnchor_ = {SafeDiv(o.x, otherScale.x), SafeDiv(o.y, otherScale.y),
                                           SafeDiv(o.z, otherScale.z)};
            } else {
                // Replaces the position alone; the captured rotation stays.
                s.frameOther.setOrigin(ToBt(joint->connectedAnchor_ * otherScale));
            }
        } else {
            s.frameOther = worldFrame;
            if (joint->autoConfigureConnectedAnchor_)
                joint->connectedAnchor_ = ToVec(worldFrame.getOrigin());
            else
                s.frameOther.setOrigin(ToBt(joint->connectedAnchor_));
        }
        s.framesValid = true;
    }

    // Build needs frames relative to the centre of mass: with `com` raised by 1, an anchor at
    // height 1.5 becomes 0.5.
    JointBuild build{other ? otherState->rb.get() : &btTypedConstraint::getFixedBody(), selfState->rb.get(),
                     other ? otherState->com.inverse() * s.frameOther : s.frameOther,
                     selfState->com.inverse() * s.frameThis, nullptr};
    joint->Build(build);
    if (!build.constraint) return;
    s.constraint = std::move(build.constraint);
    s.feedback = btJointFeedback();
    s.constraint->setJointFeedback(&s.feedback);
    int iterations = self->solverIterations_ + self->solverVelocityIterations_;
    if (other) iterations = std::max(iterations, other->solverIterations_ + other->solverVelocityIterations_);
    // The more demanding body decides: sums of 7 and 16 give 16, which overrides a world count of
    // 7.
    if (iterations > solverIterations) s.constraint->setOverrideNumSolverIterations(iterations);
    dynamics.addConstraint(s.constraint.get(), !joint->enableCollision_);
    if (!joint->enableCollision_)
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(selfState->rb->getBroadphaseHandle(),
                                                                  &dispatcher);
    // A joint between sleeping bodies would not be solved until something else woke them.
    selfState->rb->activate(true);
    if (other) otherState->rb->activate(true);
}
