#pragma once
// Movers and loops: spinning clock hands and saucers, a carousel, an enemy on an orbit, a
// conveyor belt and a hopping enemy.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

class Collider;
class Enemy;
class Rigidbody;

class ClockHandSpinner : public Component {
public:
    void Start() override;
    void OnDestroy() override;
    /// Stops the spin and removes this component.
    void Kill();
    void Fields(FieldVisitor& v) override;

    Ref<Node> longHand;
    /// Degrees per loop; past 360 allowed.
    Vec3 rotation{0, 0, 360};
    float duration = 1;
    Ease ease = Ease::Linear;

private:
    Tween tween_;
};

class UFO : public Component {
public:
    void Start() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

    Ref<Node> lowerBody;
    /// Seconds per turn.
    float rotateSpeed = 1;

private:
    Tween tween_;
};

/// Turns by a fixed angle per rendered frame, so it spins faster at higher frame rates.
class Carousel : public Component {
public:
    void Update() override;
    void Fields(FieldVisitor& v) override;

    Ref<Node> carousel;
    /// Degrees per frame.
    float speed = 1;
};

/// Carries its enemy round the world origin, one turn in six seconds, for as long as it lives.
class OrbitingEnemy : public Component {
public:
    void Start() override;
    void FixedUpdate() override;
    void Fields(FieldVisitor& v) override;

    Ref<Enemy> enemy;
    std::vector<Ref<Collider>> ignoreA;
    std::vector<Ref<Collider>> ignoreB;
    float timeOffset = 0;

private:
    float t_ = 0;
};

/// A belt: bodies touching it are pushed along one world axis up to a target speed.
class Conveyor : public Component {
public:
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;
    void FixedUpdate() override;
    void Fields(FieldVisitor& v) override;
    /// The belt's speed as shown to players: zero while off.
    float DriveSpeed() const { return IsOn ? TargetDriveSpeed : 0.0f; }
    Vec3 Direction() const;

    /// Index into up, down, left, right, forward, back.
    int32_t direction = 4;
    float TargetDriveSpeed = 3;
    float forcePower = 50;
    bool IsOn = true;

private:
    std::vector<Ref<Rigidbody>> bodies_;
};

/// Jumps straight up every `jumpInterval` seconds, waiting until it has landed on the ground.
class HoleGroundJumpingEnemy : public Component {
public:
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;
    void Fields(FieldVisitor& v) override;

    float jumpInterval = 3;
    float jumpPower = 10;

private:
    float wait_ = 0;
    bool inAir_ = false;
};
