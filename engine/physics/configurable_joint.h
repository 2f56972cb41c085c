/*
 * Declares a joint whose six degrees of freedom are set one by one, each with its own motion, plus
 * the limits that go with the Limited setting. The setters and Fields work on the same private
 * members, and the const Build describes the joint through a JointBuild without changing them. The
 * joint's frame comes from the base class's axis together with the secondary axis kept here.
 */
#pragma once
#include <array>
#include <string_view>

#include "engine/core/fields.h"
#include "engine/physics/joint.h"

enum class ConfigurableJointMotion { Locked, Limited, Free };
template <>
struct EnumNames<ConfigurableJointMotion> {
    // Same order as the enumerators, so a value is also its name's index: Limited is 1 and
    // names[1] is "Limited".
    static constexpr std::array<std::string_view, 3> names{"Locked", "Limited", "Free"};
};

/// Each of the six degrees of freedom (x, y, z along `axis`, `secondaryAxis` and their cross
/// product; angular x, y, z about them) is locked, limited or free.
class ConfigurableJoint final : public Joint {
public:
    void Fields(FieldVisitor& v) override;
    void Build(JointBuild& build) const override;
    // Lets code holding only a Joint ask for the second frame axis; it is returned as stored, not
    // normalized here.
    Vec3 FrameSecondaryAxis() const override { return secondaryAxis_; }

    Vec3 SecondaryAxis() const { return secondaryAxis_; }
    void SetSecondaryAxis(Vec3 axis);
    ConfigurableJointMotion XMotion() const { return xMotion_; }
    void SetXMotion(ConfigurableJointMotion m);
    ConfigurableJointMotion YMotion() const { return yMotion_; }
    void SetYMotion(ConfigurableJointMotion m);
    ConfigurableJointMotion ZMotion() const { return zMotion_; }
    void SetZMotion(ConfigurableJointMotion m);
    ConfigurableJointMotion AngularXMotion() const { return angularXMotion_; }
    void SetAngularXMotion(ConfigurableJointMotion m);
    ConfigurableJointMotion AngularYMotion() const { return angularYMotion_; }
    void SetAngularYMotion(ConfigurableJointMotion m);
    ConfigurableJointMotion AngularZMotion() const { return angularZMotion_; }
    void SetAngularZMotion(ConfigurableJointMotion m);
    /// Distance each limited linear axis may travel from the anchor either way.
    SoftJointLimit LinearLimit() const { return linearLimit_; }
    void SetLinearLimit(SoftJointLimit limit);
    // X alone has separate low and high limits, so its range need not be symmetric, unlike Y and
    // Z.
    SoftJointLimit LowAngularXLimit() const { return lowAngularXLimit_; }
    void SetLowAngularXLimit(SoftJointLimit limit);
    SoftJointLimit HighAngularXLimit() const { return highAngularXLimit_; }
    void SetHighAngularXLimit(SoftJointLimit limit);
    /// Symmetric (+-limit degrees).
    SoftJointLimit AngularYLimit() const { return angularYLimit_; }
    void SetAngularYLimit(SoftJointLimit limit);
    SoftJointLimit AngularZLimit() const { return angularZLimit_; }
    void SetAngularZLimit(SoftJointLimit limit);

private:
    Vec3 secondaryAxis_{0, 1, 0};
    // All six motions start Free, so a new joint restrains nothing until some are locked or
    // limited.
    ConfigurableJointMotion xMotion_ = ConfigurableJointMotion::Free;
    ConfigurableJointMotion yMotion_ = ConfigurableJointMotion::Free;
    ConfigurableJointMotion zMotion_ = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularXMotion_ = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularYMotion_ = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularZMotion_ = ConfigurableJointMotion::Free;
    // One limit serves x, y and z; linear axes cannot have different distances.
    SoftJointLimit linearLimit_;
    SoftJointLimit lowAngularXLimit_;
    SoftJointLimit highAngularXLimit_;
    SoftJointLimit angularYLimit_;
    SoftJointLimit angularZLimit_;
};
