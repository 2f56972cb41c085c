/*
 * Holds the swing axis, the four limits and the two springs of a ragdoll joint, and hands them to
 * the physics side through the Joint overrides. Build is const, so it reads these settings without
 * altering them.
 */
#pragma once
#include "engine/physics/joint.h"

/// Ragdoll joint: twist about `axis` between two limits, swing within an ellipse about
/// `swingAxis` (swing1) and the axis perpendicular to both (swing2).
class CharacterJoint final : public Joint {
public:
    void Fields(FieldVisitor& v) override;
    void Build(JointBuild& build) const override;
    // Supplies the swing axis as the second axis of the joint's frame, next to the twist axis.
    Vec3 FrameSecondaryAxis() const override { return swingAxis_; }

    Vec3 SwingAxis() const { return swingAxis_; }
    void SetSwingAxis(Vec3 axis);
    // Limits and springs are returned by value: changing a returned one has no effect until it
    // goes back through its setter.
    SoftJointLimit LowTwistLimit() const { return lowTwistLimit_; }
    void SetLowTwistLimit(SoftJointLimit limit);
    SoftJointLimit HighTwistLimit() const { return highTwistLimit_; }
    void SetHighTwistLimit(SoftJointLimit limit);
    SoftJointLimit Swing1Limit() const { return swing1Limit_; }
    void SetSwing1Limit(SoftJointLimit limit);
    SoftJointLimit Swing2Limit() const { return swing2Limit_; }
    void SetSwing2Limit(SoftJointLimit limit);
    SoftJointLimitSpring TwistLimitSpring() const { return twistLimitSpring_; }
    void SetTwistLimitSpring(SoftJointLimitSpring spring);
    SoftJointLimitSpring SwingLimitSpring() const { return swingLimitSpring_; }
    void SetSwingLimitSpring(SoftJointLimitSpring spring);

private:
    Vec3 swingAxis_{0, 1, 0};
    SoftJointLimit lowTwistLimit_{-20, 0, 0};
    SoftJointLimit highTwistLimit_{70, 0, 0};
    SoftJointLimit swing1Limit_{40, 0, 0};
    SoftJointLimit swing2Limit_{40, 0, 0};
    SoftJointLimitSpring twistLimitSpring_;
    SoftJointLimitSpring swingLimitSpring_;
};
