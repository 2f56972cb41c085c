#pragma once
// Timed sequences set up by level authors: a counting label, a shaking prop, a swinging enemy,
// shadow clones, a chattering symbol, a slatted curtain, slow motion after a throw and a give-up pose.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/tween.h"
#include "foundation/timer/manual_timer.h"

class Animator;
class Enemy;
class SimpleShake;
class Text;

class TextAndScaleTweener : public Component {
public:
    void AddNumber(int n);
    void AddScale(float s);
    void Fields(FieldVisitor& v) override;

    Ref<Text> LvText;
    int32_t number = 20;
    float duration = 1;
    Ref<Node> scaleTarget;
};

/// Opens (plays "Default" from the start, then shakes) and closes on alternate calls.
class PlayAnimation : public Component {
public:
    void DelayAndPlay();
    void OnDestroy() override { delay_.Kill(); }
    void Fields(FieldVisitor& v) override;

    Ref<Animator> animator;
    float delayDuration = 0.5f;
    Ref<SimpleShake> simpleShake;

private:
    bool open_ = false;
    Tween delay_;
};

/// Swings this node between two rotations, 0.8 s each way, while its enemy lives.
class SwingWhileAlive : public Component {
public:
    static constexpr float kHalfSwing = 0.8f;

    void Start() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

    Ref<Enemy> enemy;
    Ref<Animator> animator;
    Vec3 from{0, 0, -20};
    Vec3 to{0, 0, 20};

private:
    float t_ = 0;
};

/// Hidden clones appear one by one on a widening spiral round `cloneOrigin`.
class ShadowCloneJutsu : public Component {
public:
    void Awake() override;
    void Start() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

    std::vector<Ref<Node>> clones;
    float cloneIntervalTime = 0.3f;
    Ref<Node> cloneOrigin;
    Vec3 fixAmount{0.0f};
    int32_t repeat = 2;
    float radius = 1;
    float tornadoAmount = 0.2f;

private:
    struct Appearance {
        float at;
        size_t clone;
        Vec3 position;
    };
    std::vector<Appearance> pending_;
    float clock_ = 0;
};

class SymbolOnMouthController : public Component {
public:
    void Start() override;
    void FixedUpdate() override;
    void Fields(FieldVisitor& v) override;

    float scaleAnimationDuration = 1;
    float rotationAnimationDuration = 1;
    float scaleAnimationTargetScale = 1.3f;
    float rotationAnimationAngle = 20;
    AnimationCurve scaleAnimationCurve;
    AnimationCurve rotationAnimationCurve;

private:
    ManualTimer scaleTimer_;
    ManualTimer rotationTimer_;
    Vec3 initialScale_{1.0f};
    float side_ = 1;
};

/// Slats that turn open one after another, and back closed, on alternate calls.
class CartainBehavior : public Component {
public:
    void Start() override;
    void OnDestroy() override;
    /// Ignored while a pass is still running.
    void SetCurtain();
    void Fields(FieldVisitor& v) override;

    std::vector<Ref<Node>> parts;
    float rotateDuration = 0.4f;
    float delayAddAmount = 0.1f;
    bool isSetOnStart = false;

private:
    bool moving_ = false;
    bool open_ = false;
    std::vector<Tween> tweens_;
};

/// After each release of the pointer, about two seconds of real time at a tenth of the speed.
class SlowTime : public Component {
public:
    static constexpr float kSlowScale = 0.1f;

    void Update() override;
    void OnDestroy() override;

private:
    float budget_ = 0;
};

/// After each release of the pointer the camera rides along with the hand in slow motion for a
/// while, then jumps back; a press ends the ride at once.
class HomingCamera : public Component {
public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

    Ref<Node> camera;
    Vec3 offset{0, 1, -3};
    float timeScale = 0.3f;
    /// Real seconds of the ride.
    float homingRialTime = 2;

private:
    void Reset();
    Ref<Node> hand_;
    Vec3 cameraStart_{0.0f};
    float baseStep_ = 0.02f;
    float remaining_ = 0;
    bool following_ = false;
};

class GiveUpAnimation : public Component {
public:
    void Update() override;
    void Fields(FieldVisitor& v) override;

    Ref<Animator> animator;
    float delayDuration = 0.5f;
};
