#pragma once
// A mole that rises out of the ground, waits, then drops back somewhere else along X, forever.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

class Enemy;
class Rigidbody;

class WhackAMole : public Component {
public:
    void Start() override;
    void Fields(FieldVisitor& v) override;

    float popUpHeight = 2;
    float popUpDuration = 3;
    /// The X range (min, max) it reappears in.
    Vec2 moveRangeX{-5, 5};
    float moveDelay = 1;

private:
    Routine CoWhack();

    Ref<Rigidbody> body_;
    Ref<Enemy> enemy_;
    Vec3 start_{0.0f};
};
