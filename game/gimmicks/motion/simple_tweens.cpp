/*
 * Supplies the concrete move, turn and shake for TweenBase. The move and the turn clear the
 * finished flag, work out a target from the node's pose at that moment and pass the tween to Play,
 * which sets the flag on completion. The shake configures its tween itself and leaves the flag
 * alone.
 */
#include "game/gimmicks/motion/simple_tweens.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/tween/tween.h"

void SimpleMove::StartTween() {
    // Cleared before each run, because a looping chain comes back to the same tween and would take
    // the flag of the last run for this one.
    _isBehaviorFinished = false;
    // From (1, 0, 0) with targetVector (0, 2, 0), the relative target is (1, 2, 0) and the
    // absolute one (0, 2, 0).
    Vec3 to = isUseDefaultValue ? node()->Position() + targetVector : targetVector;
    Play(Tween::Move(node(), to, behaveDuration), true);
}

void SimpleMove::ReverseTween() {
    _isBehaviorFinished = false;
    // The relative form undoes a completed move: (1, 2, 0) - (0, 2, 0) = (1, 0, 0). The absolute
    // form goes to (0, -2, 0), whatever the starting point was.
    Vec3 to = isUseDefaultValue ? node()->Position() - targetVector : -targetVector;
    Play(Tween::Move(node(), to, behaveDuration), false);
}

void SimpleMove::KillTweenBehavior() {
    Log::Info("DoKilledBehavior");
}

void SimpleRotate::StartTween() {
    _isBehaviorFinished = false;
    Vec3 to = isUseDefaultValue ? node()->LocalEulerAngles() + targetVector : targetVector;
    Play(Tween::LocalRotate(node(), to, behaveDuration), true);
}

void SimpleRotate::ReverseTween() {
    _isBehaviorFinished = false;
    Vec3 to = isUseDefaultValue ? node()->LocalEulerAngles() - targetVector : -targetVector;
    Play(Tween::LocalRotate(node(), to, behaveDuration), false);
}

void SimpleRotate::KillTweenBehavior() {
    Log::Info("DoKilledBehavior");
}

void SimpleShake::StartTween() {
    // Stored in tween_ so that TweenBase::OnDestroy kills it. As Play is bypassed, _loopType and
    // _updateType have no effect here.
    tween_ = Tween::ShakePosition(node(), behaveDuration, strength, vibrato, randomness, false, isFade)
                 .SetEase(_ease)
                 .SetLoops(loopAmount)
                 .SetDelay(delayDuration);
}

void SimpleShake::KillTweenBehavior() {
    Log::Error("SimpleShake.KillTweenBehavior is not supported (on " + node()->Name() + ")");
}

void SimpleShake::Fields(FieldVisitor& v) {
    TweenBase::Fields(v);
    v("strength", strength);
    v("vibrato", vibrato);
    v("randomness", randomness);
    v("isFade", isFade);
}
