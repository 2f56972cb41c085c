#pragma once
// Turns its node once on the first frame (a door or lid opening).
#include "engine/core/component.h"
#include "engine/math/math.h"

class RotateTween : public Component {
public:
    void Start() override;
    void Fields(FieldVisitor& v) override;

    float openDuration = 1;
    /// Degrees along `targetAxisVector`.
    float rotateAmount = 90;
    Vec3 targetAxisVector{0, 1, 0};
    /// Adds the turn to the current angles instead of replacing them.
    bool isKeepDefaultRotation = false;
    float delayTime = 0;
};
