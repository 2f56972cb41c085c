#pragma once
// Spins its node by `_rotation` every `_duration` seconds, endlessly (turns past 360 allowed).
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

class SimpleRotation : public Component {
public:
    void Start() override;
    void OnDestroy() override;
    /// Stops the spin and removes this component.
    void Kill();
    void Fields(FieldVisitor& v) override;

    /// Degrees per loop.
    Vec3 _rotation{0, 360, 0};
    float _duration = 1;
    float delay = 0;
    Ease _ease = Ease::Linear;
    Tween tween;
};
