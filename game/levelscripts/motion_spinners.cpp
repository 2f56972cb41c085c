/*
 * Turns nodes and bodies, or holds them from turning. The drill and the paper roll take their
 * speed from a tween that swings between minSpeed and maxSpeed and is killed in OnDestroy because
 * its callback uses this; the plain spinners apply a set speed per frame or physics step.
 * RotationFixer and FreezeRotation instead write a fixed rotation back over whatever changed it.
 */
#include "game/levelscripts/motion_spinners.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

void Drill::Start() {
    body_ = GetComponent<Rigidbody>();
    tween_ = Tween::Float(minSpeed, maxSpeed, duration,
                          [this](float value) {
                              // Up is read again for each value, so the spin axis follows the
                              // drill when it tilts.
                              if (body_) body_->SetAngularVelocity(node()->Up() * value);
                          })
                 .SetEase(Ease::InOutCirc)
                 .SetLoops(-1, LoopType::Yoyo);
}

void Drill::OnDestroy() {
    tween_.Kill();
}

void Drill::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("minSpeed", minSpeed);
    v("maxSpeed", maxSpeed);
    v("duration", duration, FieldRange::Above(0));
}

void ToiletPaper::Start() {
    tween_ = Tween::Float(minSpeed, maxSpeed, duration,
                          [this](float value) {
                              // The tween overwrites the speed set in the fields, and FixedUpdate
                              // turns by the latest value. Listeners get a hundredth of it, 0.6 at
                              // the default maxSpeed of 60.
                              speed = value;
                              OnSpeedChanged.InvokeWith(value / 100.0f);
                          })
                 .SetEase(Ease::InOutSine)
                 .SetLoops(-1, LoopType::Yoyo);
}

void ToiletPaper::FixedUpdate() {
    node()->Rotate(Vec3(0, speed * Time::FixedDeltaTime(), 0));
}

void ToiletPaper::OnDestroy() {
    tween_.Kill();
}

void ToiletPaper::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("minSpeed", minSpeed);
    v("maxSpeed", maxSpeed);
    v("duration", duration, FieldRange::Above(0));
    v("speed", speed);
    v("OnSpeedChanged", OnSpeedChanged);
}

void RotateCylinder::Update() {
    // Normalising leaves the rate to speed alone: an axis of (0, 2, 0) turns as fast as (0, 1, 0).
    node()->Rotate(Math::Normalized(axis) * speed * Time::DeltaTime());
}

void RotateCylinder::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("axis", axis);
    v("speed", speed);
}

void RotateCylinderPusher::Start() {
    if (parent) node()->SetParent(parent.Get());
}

void RotateCylinderPusher::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("parent", parent);
}

void RotateController::Start() {
    body_ = GetComponent<Rigidbody>();
    // The rates are copied once, so changing rotateX, rotateY or rotateZ after Start has no
    // effect.
    angularSpeed_ = Vec3(rotateX, rotateY, rotateZ);
}

void RotateController::FixedUpdate() {
    const Vec3 turn = angularSpeed_ * Time::DeltaTime();
    if (isPysics && body_)
        body_->MoveRotation(body_->Rotation() * Math::Euler(turn));
    else
        node()->Rotate(turn);
}

void RotateController::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("rotateX", rotateX);
    v("rotateY", rotateY);
    v("rotateZ", rotateZ);
    v("isPysics", isPysics);
}

void RotationFixer::LateUpdate() {
    node()->SetRotation(Math::Euler(rotationAxis));
}

void RotationFixer::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("rotationAxis", rotationAxis);
}

void FreezeRotation::Start() {
    if (!parentTransform) parentTransform = node()->Parent();
    body_ = GetComponent<Rigidbody>();
    localRotation_ = node()->LocalRotation();
    // The offset is in world space, so the node follows the parent's movement but isn't swung
    // round when the parent rotates.
    if (parentTransform) offset_ = node()->Position() - parentTransform->Position();
}

void FreezeRotation::FixedUpdate() {
    if (parentTransform) node()->SetPosition(parentTransform->Position() + offset_);
    // The rotation is held relative to the node's parent; clearing the angular velocity below
    // keeps the body from turning on between steps.
    node()->SetLocalRotation(localRotation_);
    if (body_) body_->SetAngularVelocity(Vec3(0.0f));
}

void FreezeRotation::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("parentTransform", parentTransform);
}

void Turner::Turn(Node* target) {
    if (target) node()->LookAt(target->Position());
}

void Turner::TurnToContact(Collider& other) {
    Turn(other.node());
}
