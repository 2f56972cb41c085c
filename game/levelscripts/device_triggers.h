#pragma once
// Trigger and contact devices: a fuse volume, a wall that shatters under the hand, a win square,
// a drop that wakes under the hand, a clock that falls silent, a fountain, a train on a wire,
// portals, a surprise box, a pulley and a car with a bomb.
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/scene_event.h"
#include "engine/core/template.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"

class Enemy;
class Gimic;
class Rigidbody;

/// True when `node` belongs to the player's hand.
bool IsHand(const Node* node);

class FireTrigger1 : public Component {
public:
    void OnTriggerStay(Collider& other) override;
};

class Break : public Component {
public:
    void OnCollisionEnter(const Collision& collision) override;

private:
    bool broken_ = false;
};

class TicTacToe : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    void Fields(FieldVisitor& v) override;

    Ref<Node> circleObj;
    Ref<Node> lineObj;
    SceneEvent win;
};

class UnkinematicTrigger : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

class Clock : public Component {
public:
    void OnCollisionEnter(const Collision& collision) override;
    void Fields(FieldVisitor& v) override;

    float deadPower = 5;
};

class Fountain : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    void Fields(FieldVisitor& v) override;

    AssetRef<Template> particle;
};

class TriggerTrain : public Component {
public:
    static constexpr float kEndX = 50;

    void OnCollisionEnter(const Collision& collision) override;
    void OnDestroy() override { tween_.Kill(); }
    void Fields(FieldVisitor& v) override;

    Ref<Node> train;
    float speed = 30;

private:
    Tween tween_;
};

/// Sends what enters out of `exitPortal`, along its forward axis at the speed it came in.
class PortalA : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    void Fields(FieldVisitor& v) override;

    Ref<Node> exitPortal;
};

/// The exit side of a PortalA: a marker only.
class PortalB : public Component {};

class EnemyPortal : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    void Fields(FieldVisitor& v) override;

    Ref<Rigidbody> enemyRigidbody;
    Ref<Node> exitPortal;
};

/// Hides its bodies until something touches it, then throws them out.
class BalloonBehavior : public Component {
public:
    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
    void Fields(FieldVisitor& v) override;

    std::vector<Ref<Rigidbody>> enemies;
    Vec3 power{0, 5, 0};
};

class PulleyController : public Component {
public:
    void FixedUpdate() override;
    void OnGimmick();
    void Fields(FieldVisitor& v) override;

    Ref<Node> rotationAnchor;
    /// Degrees per physics step.
    float deltaRotationSpeed = 1;
    Ref<Rigidbody> rigidbody;
    Ref<Node> fakePhysicalCollider;
};

/// Drives forward carrying its enemy; wraps round at the far end and sets off its bomb once it
/// has been knocked below the road.
class Car : public Component {
public:
    static constexpr float kWrapZ = -26;
    static constexpr float kFallenY = 0.6f;

    void Start() override;
    void FixedUpdate() override;
    void Fields(FieldVisitor& v) override;

    float speed = 10;
    Ref<Enemy> enemy;
    Vec3 offset{0.0f};
    Ref<Gimic> bomb;

private:
    Vec3 start_{0.0f};
    bool wrecked_ = false;  // destruction waits for the end of the frame
};
