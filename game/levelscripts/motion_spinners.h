#pragma once
// Things that turn: a drill and a paper roll whose speed breathes, cylinders and controllers that
// spin, nodes held at a fixed rotation, a turner.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_event.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"

class Collider;
class Node;
class Rigidbody;

class Drill : public Component {
public:
    void Start() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

    float minSpeed = 10;
    float maxSpeed = 20;
    float duration = 1;

private:
    Ref<Rigidbody> body_;
    Tween tween_;
};

class ToiletPaper : public Component {
public:
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

    float minSpeed = 10;
    float maxSpeed = 60;
    float duration = 1;
    /// Degrees per second about its local Y.
    float speed = 0;
    /// Raised with the speed / 100 whenever it changes.
    SceneEvent OnSpeedChanged;

private:
    Tween tween_;
};

class RotateCylinder : public Component {
public:
    void Update() override;
    void Fields(FieldVisitor& v) override;

    Vec3 axis{0, 1, 0};
    /// Degrees per second.
    float speed = 1;
};

class RotateCylinderPusher : public Component {
public:
    void Start() override;
    void Fields(FieldVisitor& v) override;

    Ref<Node> parent;
};

class RotateController : public Component {
public:
    void Start() override;
    void FixedUpdate() override;
    void Fields(FieldVisitor& v) override;

    /// Degrees per second about each axis.
    float rotateX = 0;
    float rotateY = 0;
    float rotateZ = 0;
    /// Turns through its rigid body (so it pushes what it touches) rather than its node.
    bool isPysics = true;

private:
    Ref<Rigidbody> body_;
    Vec3 angularSpeed_{0.0f};
};

class RotationFixer : public Component {
public:
    void LateUpdate() override;
    void Fields(FieldVisitor& v) override;

    /// Euler degrees.
    Vec3 rotationAxis{0.0f};
};

class FreezeRotation : public Component {
public:
    void Start() override;
    void FixedUpdate() override;
    void Fields(FieldVisitor& v) override;

    /// Its parent when not set.
    Ref<Node> parentTransform;

private:
    Ref<Rigidbody> body_;
    Vec3 offset_{0.0f};
    Quat localRotation_{1, 0, 0, 0};
};

class Turner : public Component {
public:
    void Turn(Node* target);
    /// Turn towards whatever touched the trigger or collider that raised the event.
    void TurnToContact(Collider& other);
};
