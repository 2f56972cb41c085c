#pragma once
// Things that travel: a dash at the player, a steady drift, a kinematic shuttle and a shaken node.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"

class Node;
class Rigidbody;

class DashToPlayer : public Component {
public:
    void Start() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

    void Dash();
    void Stop();

    Ref<Node> target;
    float dashDistance = 3;
    float dashSpeed = 1;

private:
    Vec3 start_{0.0f};
    bool dashing_ = false;
};

class ConstantMove : public Component {
public:
    void Update() override;
    void Fields(FieldVisitor& v) override;

    Vec3 move{0.0f};
    float speed = 1;
};

class ObjectMoveController : public Component {
public:
    void Start() override;
    void FixedUpdate() override;
    void Fields(FieldVisitor& v) override;

    void GoingCar();

    Ref<Rigidbody> ObjRB;
    /// The reach on each axis.
    Vec3 moveVal{0.0f};
    float SPEED = 1;
    /// Back and forth; otherwise a sawtooth that jumps back to the start.
    bool addPingpong = true;
    /// The sawtooth's X is scaled by this (-1 runs it the other way).
    float directionAdjust = 1;

private:
    Vec3 start_{0.0f};
    bool going_ = false;
    float elapsed_ = 0;
};

class ShakePosition : public Component {
public:
    void Start() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

    Ref<Node> target;
    float duration = 0.1f;
    Vec3 strength{1.0f};
    int vibrato = 10;
    float randomness = 90;
    bool fadeOut = true;

private:
    Tween tween_;
};
