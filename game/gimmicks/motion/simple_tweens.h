#pragma once
// The TweenBase members that move, turn or shake their node. Reversing plays the move or turn
// towards the negated target, once.
#include "game/gimmicks/motion/tween_base.h"

class SimpleMove : public TweenBase {
public:
    void StartTween() override;
    void ReverseTween() override;
    void KillTweenBehavior() override;
};

/// Turns the local Euler angles the short way round.
class SimpleRotate : public TweenBase {
public:
    void StartTween() override;
    void ReverseTween() override;
    void KillTweenBehavior() override;
};

/// Shakes the position; it never reports finished, so a handler must not hold it.
class SimpleShake : public TweenBase {
public:
    void StartTween() override;
    /// Not supported: logs an error and does nothing.
    void KillTweenBehavior() override;
    void Fields(FieldVisitor& v) override;

    float strength = 1;
    int32_t vibrato = 10;
    /// Degrees.
    float randomness = 90;
    bool isFade = true;
};
