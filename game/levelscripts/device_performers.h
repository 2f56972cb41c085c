#pragma once
// Staged performers: an egg factory with a pusher, a crane game, a head that follows a target,
// and an enemy that flips through random animations.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"
#include "engine/tween/ease.h"

class Animator;
class AudioSource;
class CameraShaker;
class Enemy;
class Rigidbody;

/// Pushes an egg and its enemy along, one cycle of down, wait, up, wait after another.
class Factory : public Component {
public:
    void Start() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

    Ref<Node> pusher;
    float distance = 1;
    float down = 0.2f;
    float wait1 = 0.2f;
    float up = 0.6f;
    float wait2 = 0.2f;
    Ease ease = Ease::OutQuad;
    Ref<Rigidbody> egg;
    Ref<Enemy> enemy;
    Ref<Node> spawnPos;
    Ref<Node> pusherPos;
    Ref<Node> endPos;
    Ref<CameraShaker> cameraShaker;
    Ref<AudioSource> sound;

private:
    void BeginCycle();
    void Return();
    float clock_ = 0;
    bool returned_ = false;
    Vec3 pusherStart_{0.0f};
};

/// A crane game: down, pinch, lift the enemy that last came into its trigger, carry it aside,
/// drop it, and (while `isLoop`) again the other way.
class CraneBehavior : public Component {
public:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void Fields(FieldVisitor& v) override;

    Ref<Node> arm;
    float armDownAmount = 1;
    float armDownDuration = 1;
    std::vector<Ref<Node>> pinches;
    float pinchDuration = 0.3f;
    float armUpDuration = 1;
    float armHorizontalMoveAmount = 2;
    float armHorizontalMoveDuration = 1;
    bool isMoveRight = true;
    bool isLoop = true;
    Ref<Node> setTargetTransform;

private:
    Routine Run();
    Ref<Enemy> target_;
    float targetStartHeight_ = 0;
    bool carrying_ = false;
};

class HeadFollower : public Component {
public:
    void Start() override;
    /// After every other update, so the target has already moved this frame.
    void LateUpdate() override;
    void Fields(FieldVisitor& v) override;

    Ref<Animator> humanoidAnimator;
    Ref<Node> headTarget;

private:
    Ref<Node> head_;
};

/// Ten bursts of random animation changes on its enemy: a slow run, a pause, a fast run, a pause.
class RandomAnimation : public Component {
public:
    static constexpr int kCycles = 10;

    void Start() override;
    void Fields(FieldVisitor& v) override;

    std::vector<std::string> animations;
    float delay = 1;

private:
    Routine Run();
    void Change();
    Enemy* enemy_ = nullptr;
    std::string previous_;
};
