#pragma once
// Props that push bodies: a trampoline aimed at a landing point, a moving floor, pads, updrafts,
// launchers, spinning props, a hover field, bats and balls, belts, pushed cars, homing and
// attraction.
#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/template.h"
#include "engine/math/math.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "game/gimmicks/black_hole.h"
#include "game/gimmicks/forces/force_field.h"

class AudioSource;

class Trampoline : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void OnCollisionEnter(const Collision& collision) override;
    /// The launch velocity that carries a body from `from` to `to` in `duration` under `gravity`.
    static Vec3 BallisticVelocity(Vec3 from, Vec3 to, float duration, float gravity);

    Ref<Node> reflectTarget;
    float reflectDuration = 1;
    float forceAdjustment = 1;
    Vec3 addTorqueDirectionAndForce{0.0f};

private:
    bool ignoreNext_ = false;
};

class FloorMove : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

    bool IsOn = true;
    float TargetDriveSpeed = 3;
    float CurrentSpeed = 0;
    float forcePower = 50;
    Vec3 DriveDirection{0, 0, 1};

private:
    std::vector<Ref<Rigidbody>> bodies_;
};

class SpringPad : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void OnCollisionEnter(const Collision& collision) override;

    float power = 100;
};

class UpdraftFountain : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void OnTriggerStay(Collider& other) override;

    float power = 1000;
};

class Launcher : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Launch(float power);
    void LaunchUp(float power);
    void LaunchWithAcceleration(float acceleration);
    /// Keeps the direction of travel.
    void SetSpeed(float speed);

    bool startLaunch = false;
    float initialLaunchPower = 10;

private:
    Ref<Rigidbody> body_;
};

class ContinuousRotation : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;

    Vec3 rotationSpeed{0, 100, 0};
};

class InitialAngularVelocity : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;

    Vec3 initialAngularVelocity{0.0f};
    bool stopIfCollisionEnter = false;
};

/// Pushes what hits it by `directionAndForce`, filtered by tags; only collision starts act.
class AddForceOnCollision : public Component {
public:
    enum class CollisionType : int32_t { Trigger = 0, Collision = 1, Particle = 2 };
    enum class CollisionEventType : int32_t { Enter = 0, Stay = 1, Exit = 2 };

    void Fields(FieldVisitor& v) override;
    void OnCollisionEnter(const Collision& collision) override;

    CollisionType collisionType = CollisionType::Collision;
    CollisionEventType collisionEventType = CollisionEventType::Enter;
    std::vector<std::string> ignoreTagList;
    std::vector<std::string> targetTagList;
    Vec3 directionAndForce{0.0f};
    ForceMode forceMode = ForceMode::Impulse;
};

/// Spins the bodies in it and holds them hovering between two vertical speeds.
class HoverRotator : public ForceField {
public:
    void Fields(FieldVisitor& v) override;

    Vec3 angularVelocity{0.0f};
    float velocityUpYTargetSpeed = 1;
    float velocityDownYTargetSpeed = -1;
    bool isStopImmediately = false;
    Vec3 addForceDirection{0, 1, 0};
    float addForce = 15;
    bool isRelative = false;
    bool isPullToCenter = false;
    float pullForce = 1;

protected:
    void Implementation() override;

private:
    /// Bodies of the set not pushing now; every other one pushes.
    std::vector<Ref<Rigidbody>> resting_;
};

class CraneBall : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void OnCollisionEnter(const Collision& collision) override;

    float force = 10;
};

/// A bat held in the hand's grip that sends back whatever it meets.
class TennisRacket : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void LateUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

    float force = 10;
};

/// Puffs its target body upwards every `duration` seconds.
class Pipe : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void Start() override;

    float duration = 3;
    float power = 10;
    Ref<Rigidbody> targetRigidbody;
    Ref<AudioSource> audioSource;

private:
    Routine CoPuff();
};

/// Carries its node through `positions` (its own X kept), then stops.
class BeltConveyor : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void FixedUpdate() override;

    std::vector<Ref<Node>> positions;
    float speed = 50;

private:
    size_t moveIndex_ = 0;
};

/// Pushes `targetObj` along one line once told to.
class GimicEvents : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;
    void ObjAddForce();
    void ObjAppear();
    bool IsPushing() const { return pushing_; }

    Ref<Node> targetObj;
    Vec3 force{0.0f};

private:
    Ref<Rigidbody> body_;
    bool pushing_ = false;
};

class CarMove : public Component {
public:
    void FixedUpdate() override;
    void StartCar();

private:
    bool started_ = false;
};

/// Steers `HomingRigidbody` towards `TgtTransform` with a PID controller on its velocity.
class GravitationManager : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void FixedUpdate() override;

    Ref<Rigidbody> HomingRigidbody;
    Ref<Node> TgtTransform;
    float Speed = 5;
    float Kp = 1;
    float Ki = 0;
    float Kd = 0;
    float MaxForce = 50;

private:
    Vec3 integral_{0.0f};
    Vec3 previousError_{0.0f};
};

/// Draws in the run's ball once it has entered, while it stays in range.
class GravityBall : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void OnTriggerEnter(Collider& other) override;
    void FixedUpdate() override;

    float attractionRange = 5;
    float attractionForce = 10;

private:
    Ref<Rigidbody> target_;
};

/// A car that keeps driving to `goal` and back, knocking back and marking whatever it hits.
class CarAccident : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;

    Ref<Node> goal;
    float duration = 2;
    Ease ease = Ease::Linear;
    AssetRef<Template> effectPrefab;
    float force = 150;

private:
    Tween drive_;
};

/// Marks what a black hole origin swallows; `root` is the node taken away.
class BlackHoleReceiver : public Component {
public:
    void Fields(FieldVisitor& v) override;

    Ref<Node> root;
};

/// A black hole that swallows receivers only.
class BlackHoleOrigin : public BlackHole {
public:
    void Awake() override;

protected:
    void OnTouch(Collider& other) override;
};

/// The origin's capture zone: hands it the bodies that cross its edge.
class PullRange : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    Ref<BlackHoleOrigin> origin;
};

template <>
struct EnumNames<AddForceOnCollision::CollisionType> {
    static constexpr std::array names{"Trigger", "Collision", "Particle"};
};
template <>
struct EnumNames<AddForceOnCollision::CollisionEventType> {
    static constexpr std::array names{"Enter", "Stay", "Exit"};
};
