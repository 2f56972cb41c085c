#pragma once
// A stand-alone shaker that level scripts use to rattle a camera node directly.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

class Node;

class CameraShaker : public Component {
public:
    /// Completes any running tween of `cam` (without callbacks), then shakes its position and rotation.
    void CameraShake();
    void Fields(FieldVisitor& v) override;

    Ref<Node> cam;
    Vec3 positionStrength{0.0f};
    /// Degrees.
    Vec3 rotationStrength{0.0f};
    /// Seconds.
    float shakeDuration = 0.3f;
};
