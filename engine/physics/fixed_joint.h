#pragma once
#include "engine/physics/joint.h"

/// Holds the two bodies in their relative pose.
class FixedJoint final : public Joint {
public:
    void Build(JointBuild& build) const override;
};
