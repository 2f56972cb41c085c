/*
 * Holds what the startable tweens share: Start launches them if asked to, Play configures a tween
 * and stores its handle, and OnDestroy kills through that handle.
 */
#include "game/gimmicks/motion/tween_base.h"

#include "engine/core/fields.h"

void TweenBase::Start() {
    if (isUseOnStart) StartTween();
}

void TweenBase::Play(Tween tween, bool withLoops) {
    tween.SetEase(_ease).SetDelay(delayDuration).SetUpdate(_updateType).OnComplete([this] {
        _isBehaviorFinished = true;
    });
    // Reversed runs pass false and play once whatever loopAmount says. With -1 loops the
    // completion callback never comes, so a chain stays on that entry.
    if (withLoops) tween.SetLoops(loopAmount, _loopType);
    tween_ = tween;
}

void TweenBase::OnDestroy() {
    tween_.Kill();
}

void TweenBase::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("isUseDefaultValue", isUseDefaultValue);
    v("targetVector", targetVector);
    v("behaveDuration", behaveDuration);
    v("delayDuration", delayDuration);
    v("isUseOnStart", isUseOnStart);
    v("_ease", _ease);
    v("loopAmount", loopAmount);
    v("_loopType", _loopType);
    v("_updateType", _updateType);
    v("_isBehaviorFinished", _isBehaviorFinished);
}
