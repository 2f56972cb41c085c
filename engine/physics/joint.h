#pragma once
// Base of the joints. A joint links the Rigidbody on its node to `connectedBody`, or to the world
// when that is null. Its rest pose is the bodies' relative pose when it is connected.
#include <limits>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

struct JointState;
struct JointBuild;
class Rigidbody;

class Joint : public Component {
public:
    Joint();
    ~Joint() override;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    Rigidbody* ConnectedBody() const { return connectedBody_.Get(); }
    /// Reconnects at the current poses; null links to the world.
    void SetConnectedBody(Rigidbody* body);
    /// In the node's local space.
    Vec3 Anchor() const { return anchor_; }
    void SetAnchor(Vec3 anchor);
    /// In the connected body's local space (world space without one).
    Vec3 ConnectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(Vec3 anchor);
    /// true: the connected anchor is placed where the anchor is when the joint connects.
    bool AutoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void SetAutoConfigureConnectedAnchor(bool automatic);
    /// Primary axis in the node's local space.
    Vec3 Axis() const { return axis_; }
    void SetAxis(Vec3 axis);
    /// N; the joint breaks (OnJointBreak, then it is destroyed) when its force exceeds this.
    float BreakForce() const { return breakForce_; }
    void SetBreakForce(float force);
    /// N·m.
    float BreakTorque() const { return breakTorque_; }
    void SetBreakTorque(float torque);
    /// Whether the two linked bodies collide with each other.
    bool EnableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);
    /// Force and torque the joint applied to its body in the last step.
    Vec3 CurrentForce() const;
    Vec3 CurrentTorque() const;

    /// Internal: the Bullet side.
    JointState* State() const { return state_.get(); }
    /// Internal: makes the Bullet constraint; called by the physics world.
    virtual void Build(JointBuild& build) const = 0;
    /// Secondary axis of the joint frame in the node's local space.
    virtual Vec3 FrameSecondaryAxis() const { return Vec3(0, 1, 0); }

protected:
    /// Setters of joint settings call it: the constraint is remade before the next step.
    void SettingsChanged();
    /// Like SettingsChanged, and the rest pose is taken again from the current poses.
    void FrameChanged();

private:
    Ref<Rigidbody> connectedBody_;
    Vec3 anchor_{0.0f};
    Vec3 connectedAnchor_{0.0f};
    bool autoConfigureConnectedAnchor_ = true;
    Vec3 axis_{1, 0, 0};
    float breakForce_ = std::numeric_limits<float>::infinity();
    float breakTorque_ = std::numeric_limits<float>::infinity();
    bool enableCollision_ = false;
    std::unique_ptr<JointState> state_;
    friend struct PhysicsWorldImpl;
};

/// Angle limits in degrees.
struct JointLimits {
    float min = 0;
    float max = 0;
    float bounciness = 0;
    void Fields(FieldVisitor& v);
};

struct JointSpring {
    /// N·m per radian.
    float spring = 0;
    float damper = 0;
    /// Degrees.
    float targetPosition = 0;
    void Fields(FieldVisitor& v);
};

struct JointMotor {
    /// Degrees per second.
    float targetVelocity = 0;
    /// Largest torque the motor uses (N·m).
    float force = 0;
    bool freeSpin = false;
    void Fields(FieldVisitor& v);
};

/// A limit in degrees (angles) or units (distances).
struct SoftJointLimit {
    float limit = 0;
    float bounciness = 0;
    float contactDistance = 0;
    void Fields(FieldVisitor& v);
};

struct SoftJointLimitSpring {
    float spring = 0;
    float damper = 0;
    void Fields(FieldVisitor& v);
};
