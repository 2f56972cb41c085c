#pragma once
// Secondary motion: a bone that swings after the motion of its parent. A weighted tip hangs
// `length` along the bone's rest up axis; a damped spring pulls it back to rest, and the bone turns
// to point at it every late update. Switched off, the bone keeps its rest pose.
#include "engine/core/component.h"
#include "engine/math/math.h"

class SpringyBone : public Component {
public:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void Fields(FieldVisitor& v) override;

    /// Pull back to rest per unit of displacement (1/s²).
    float stiffness = 120;
    /// Fraction of the tip's speed lost per second.
    float damping = 8;
    float length = 0.3f;
    /// Largest swing away from rest, in degrees.
    float maxAngle = 60;

private:
    Vec3 RestTip() const;
    Quat restRotation_{1, 0, 0, 0};
    Vec3 tip_{0.0f};
    Vec3 velocity_{0.0f};
};
