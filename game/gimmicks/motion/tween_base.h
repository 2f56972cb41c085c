#pragma once
// A startable, reversible tween on its own node with a "finished" flag, chained into ping-pong
// runs by the tween handlers and started by level scripts.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_options.h"

class TweenBase : public Component {
public:
    virtual void StartTween() {}
    virtual void ReverseTween() {}
    virtual void KillTweenBehavior() {}
    bool isBehaviorFinished() const { return _isBehaviorFinished; }

    void Start() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

    /// The target is relative to the current value.
    bool isUseDefaultValue = false;
    Vec3 targetVector{0.0f};
    /// Seconds of one loop.
    float behaveDuration = 1;
    /// Seconds before the tween starts moving.
    float delayDuration = 0;
    /// Starts itself on the first frame.
    bool isUseOnStart = false;
    Ease _ease = Ease::Unset;
    /// Loops in all (-1: endless).
    int32_t loopAmount = 1;
    LoopType _loopType = LoopType::Restart;
    UpdateType _updateType = UpdateType::Normal;
    bool _isBehaviorFinished = false;

protected:
    /// Runs `tween` with this component's ease, delay and update type (and loops when
    /// `withLoops`); the finished flag is set when it completes.
    void Play(Tween tween, bool withLoops);

    /// The running tween; its callbacks reach this component, so it dies with it.
    Tween tween_;
};
