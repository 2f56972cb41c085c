#pragma once
// Plays a list of TweenBase components one after another; with `isLoop` the run turns at either
// end and plays back reversed (0 1 2, 2 1 0, 0 1 2, ...). TweensHandler stops its node's tweens
// when its enemy dies; CupTweensHandler stops them when the hand touches it.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

class Enemy;
class TweenBase;

class TweenChain : public Component {
public:
    void Fields(FieldVisitor& v) override;

    std::vector<Ref<TweenBase>> Tweens;
    bool isLoop = false;
    /// The current tween.
    int32_t index = 0;
    bool isReverse = false;
    Ref<Enemy> _enemy;
    bool isKilledTween = false;

protected:
    /// Runs the current tween, waits for it and moves on, until the list is left without `isLoop`.
    Routine CoStep();
    /// Step 1 and the end of step 3 of a chain whose tweens were stopped.
    virtual bool PlaysWhenKilled() const { return true; }
};

class TweensHandler : public TweenChain {
public:
    void Awake() override;
    void Start() override;
    void Update() override;
};

class CupTweensHandler : public TweenChain {
public:
    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;

protected:
    bool PlaysWhenKilled() const override { return false; }
};
