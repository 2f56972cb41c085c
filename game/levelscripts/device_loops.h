#pragma once
// Looping movers: a ring spun in physics steps, a dodging block, a chattering mouth, a seat rider,
// a whack-a-mole, hopping frogs and chicks, and a body that slides off once its enemy died.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

class Enemy;
class Rigidbody;

/// ClockHandSpinner on its own node, started after `delay` and stepped with physics.
class Ring : public Component {
public:
    void Start() override;
    void OnDestroy() override { tween_.Kill(); }
    void Kill();
    void Fields(FieldVisitor& v) override;

    Vec3 rotation{0, 360, 0};
    float duration = 1;
    Ease ease = Ease::Linear;
    float delay = 0;

private:
    Tween tween_;
};

/// Its body moves out by `move` and back, pausing at each end, over and over while `loop`.
class Doge : public Component {
public:
    void Start() override;
    void OnDestroy() override { tween_.Kill(); }
    void Kill();
    void Fields(FieldVisitor& v) override;

    Vec3 move{1, 0, 0};
    float duration = 1;
    Ease ease = Ease::InOutSine;
    float startDelay = 0;
    float delay1 = 0;
    float delay2 = 0;
    bool loop = true;

private:
    void Out(float wait);
    void Back();
    Vec3 start_{0.0f};
    Tween tween_;
};

class BigHead : public Component {
public:
    void Start() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

    Ref<Node> mouthUpBone;
    Ref<Node> mouthDownBone;
    Vec3 mouthUpTargetAngle{-20, 0, 0};
    Vec3 mouthDownTargetAngle{20, 0, 0};
    float animationDuration = 1;
    Ease mouthAnimationEase = Ease::Linear;

private:
    Tween up_, down_;
};

class Sit : public Component {
public:
    void Update() override;
    void Fields(FieldVisitor& v) override;

    Ref<Node> seat;
    Vec3 offset{0.0f};
    Vec3 angleOffset{0.0f};
};

/// Whack-a-mole: pops up at a random hole, sinks back, and picks the next hole.
class mogura : public Component {
public:
    static constexpr float kHoleDepthOffset = 1.5f;

    void Update() override;
    void OnDestroy() override { tween_.Kill(); }
    void Fields(FieldVisitor& v) override;

    std::vector<Ref<Node>> hideObjects;
    float moveDistance = 1;
    float moveTime = 1;
    Ease easeType = Ease::Linear;

private:
    bool moving_ = false;
    Tween tween_;
};

class DogezaFrog : public Component {
public:
    void Update() override;
    void Fields(FieldVisitor& v) override;

    float jumpInterval = 2;
    Vec3 jumpPower{0, 4, 0};
    Vec3 rotatePower{0, 0, 0};

private:
    float wait_ = 0;
};

/// Hops a random moment after every landing.
class JumpChick : public Component {
public:
    void OnCollisionEnter(const Collision& collision) override;
    void Fields(FieldVisitor& v) override;

    float jumpForce = 4;
};

/// Once its enemy is dead, this node slides away along x, one unit per frame, half a second behind.
class GoodByeDeathPerson : public Component {
public:
    static constexpr float kLag = 0.5f;

    void Update() override;
    void Fields(FieldVisitor& v) override;

    Ref<Enemy> enemy;
};
