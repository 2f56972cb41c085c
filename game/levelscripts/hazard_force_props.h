#pragma once
// Props that push bodies: a trampoline aimed at a landing point, a moving floor, a spring pad, an
// updraft, a launcher and spinning props.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

class Rigidbody;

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
