#pragma once
// Moves its node by `_move` and back again, pausing before each leg; `loop` false stops after the
// first leg.
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

class SimpleMoveLoop : public Component {
public:
    void Start() override;
    void OnDestroy() override;
    /// Stops the move and removes this component.
    void Kill();
    void Fields(FieldVisitor& v) override;

    bool loop = true;
    Vec3 _move{0.0f};
    float _duration = 1;
    float startDelay = 0;
    /// Pause before the outward leg.
    float delay1 = 0;
    /// Pause before the way back.
    float delay2 = 0;
    Ease _ease = Ease::Unset;
    Vec3 startPos{0.0f};
    Vec3 pos{0.0f};
    Tween tween;

private:
    void Leg1();
    void Leg2();
};
