#pragma once
#include "engine/physics/joint.h"

/// Rotation about `axis` only, optionally limited, sprung or driven.
class HingeJoint final : public Joint {
public:
    void Fields(FieldVisitor& v) override;
    void Build(JointBuild& build) const override;

    bool UseLimits() const { return useLimits_; }
    void SetUseLimits(bool use);
    JointLimits Limits() const { return limits_; }
    void SetLimits(JointLimits limits);
    bool UseSpring() const { return useSpring_; }
    void SetUseSpring(bool use);
    JointSpring Spring() const { return spring_; }
    void SetSpring(JointSpring spring);
    bool UseMotor() const { return useMotor_; }
    void SetUseMotor(bool use);
    JointMotor Motor() const { return motor_; }
    void SetMotor(JointMotor motor);
    /// Degrees of the body about the axis, relative to the rest pose.
    float Angle() const;

private:
    bool useLimits_ = false;
    JointLimits limits_;
    bool useSpring_ = false;
    JointSpring spring_;
    bool useMotor_ = false;
    JointMotor motor_;
};
