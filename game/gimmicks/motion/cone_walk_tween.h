#pragma once
// An enemy that walks between marker positions with a traffic cone floating over its head: the
// cone lifts, travels with it and settles again; a hand or another cone knocks the cone away and
// stops the walk.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/tween/sequence.h"

class Animator;
class Enemy;
class Rigidbody;

class ConeWalkTween : public Component {
public:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    /// Stops the walk and knocks the cone off (called by the cone's ConeBehavior).
    void KillConeTween();
    void Fields(FieldVisitor& v) override;

    Ref<Node> ConeTransform;
    std::vector<Ref<Node>> movePositionList;
    /// Seconds of one walk.
    float moveDuration = 2;
    /// Random next position (never the same twice running) instead of the list order.
    bool isSetRandom = true;
    /// Seconds before the first walk.
    float delayDuration = 0;
    Ref<Enemy> _enemy;
    Ref<Animator> _animator;
    Ref<Rigidbody> _rigidbody;
    Ref<Rigidbody> _coneRigidbody;
    int32_t nowIndex = -1;
    /// The previous random pick; 0 at the start, so the first random pick is never 0.
    int32_t beforeIndex = 0;
    bool isKilledTween = false;
    bool isConeKilled = false;
    Sequence coneSequence;

private:
    void BuildWalk();
    int32_t NextIndex();
    void StopTweens();
    Vec3 target_{0.0f};
    bool hasTarget_ = false;
    Tween startCall_;
};
