#pragma once
// Cycles its materials round the colour wheel.
#include "engine/core/component.h"
#include "engine/math/math.h"

class Rainbow : public Component {
public:
    void FixedUpdate() override;
    void Fields(FieldVisitor& v) override;

    /// Turns of the wheel per second.
    float speed = 0.1f;

    /// The colour at `seconds`: hue frac(seconds x speed), full saturation and value.
    static Color ColorAt(double seconds, float speed);
};
