#include "game/levelscripts/hazard_force_props.h"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

void Trampoline::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("reflectTarget", reflectTarget);
    v("reflectDuration", reflectDuration);
    v("forceAdjustment", forceAdjustment);
    v("addTorqueDirectionAndForce", addTorqueDirectionAndForce);
}

Vec3 Trampoline::BallisticVelocity(Vec3 from, Vec3 to, float duration, float gravity) {
    const Vec3 delta = to - from;
    const Vec3 horizontal(delta.x, 0, delta.z);
    return horizontal / duration + Vec3(0, (delta.y - 0.5f * gravity * duration * duration) / duration, 0);
}

void Trampoline::OnCollisionEnter(const Collision& collision) {
    Rigidbody* body = collision.rigidbody;
    if (!body) return;
    // The launched body touches the pad again as it leaves: that contact is not a new landing.
    if (ignoreNext_) {
        ignoreNext_ = false;
        return;
    }
    if (!reflectTarget || reflectDuration <= 0) return;
    float mass = 0;
    for (Rigidbody* part : body->node()->GetComponentsInChildren<Rigidbody>()) {
        part->SetVelocity(Vec3(0.0f));
        part->SetAngularVelocity(Vec3(0.0f));
        mass += part->Mass();
    }
    const Vec3 velocity =
        BallisticVelocity(body->Position(), reflectTarget->Position(), reflectDuration, Physics::Gravity().y);
    body->AddForce(mass * velocity * forceAdjustment, ForceMode::Impulse);
    body->AddTorque(addTorqueDirectionAndForce, ForceMode::Impulse);
    ignoreNext_ = true;
}

void FloorMove::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("IsOn", IsOn);
    v("TargetDriveSpeed", TargetDriveSpeed);
    v("forcePower", forcePower);
    v("DriveDirection", DriveDirection);
}

void FloorMove::Start() {
    if (glm::length(DriveDirection) > 0) DriveDirection = glm::normalize(DriveDirection);
}

void FloorMove::OnCollisionEnter(const Collision& collision) {
    Rigidbody* body = collision.rigidbody;
    if (!body || std::any_of(bodies_.begin(), bodies_.end(), [body](auto& b) { return b.Get() == body; })) return;
    bodies_.emplace_back(body);
}

void FloorMove::OnCollisionExit(const Collision& collision) {
    Rigidbody* body = collision.rigidbody;
    std::erase_if(bodies_, [body](auto& b) { return b.Get() == body; });
}

void FloorMove::FixedUpdate() {
    CurrentSpeed = IsOn ? TargetDriveSpeed : 0;
    std::erase_if(bodies_, [](auto& b) { return !b; });
    for (auto& body : bodies_)
        if (glm::dot(body->Velocity(), DriveDirection) < std::abs(TargetDriveSpeed))
            body->AddForce(DriveDirection * forcePower, ForceMode::Acceleration);
}

void SpringPad::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("power", power);
}

void SpringPad::OnCollisionEnter(const Collision& collision) {
    if (collision.rigidbody) collision.rigidbody->AddForce(Vec3(0, power, 0), ForceMode::Impulse);
}

void UpdraftFountain::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("power", power);
}

void UpdraftFountain::OnTriggerStay(Collider& other) {
    if (Rigidbody* body = other.AttachedRigidbody()) body->AddForce(Vec3(0, power, 0), ForceMode::Acceleration);
}

void Launcher::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("startLaunch", startLaunch);
    v("initialLaunchPower", initialLaunchPower);
}

void Launcher::Awake() { body_ = GetComponent<Rigidbody>(); }

void Launcher::Start() {
    if (startLaunch) Launch(initialLaunchPower);
}

void Launcher::Launch(float power) {
    if (body_) body_->AddForce(node()->Forward() * power, ForceMode::Impulse);
}

void Launcher::LaunchUp(float power) {
    if (body_) body_->AddForce(Vec3(0, power, 0), ForceMode::Impulse);
}

void Launcher::LaunchWithAcceleration(float acceleration) {
    if (body_) body_->AddForce(node()->Forward() * acceleration, ForceMode::Acceleration);
}

void Launcher::SetSpeed(float speed) {
    if (!body_) return;
    const Vec3 velocity = body_->Velocity();
    if (glm::length(velocity) > 0) body_->SetVelocity(glm::normalize(velocity) * speed);
}

void ContinuousRotation::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("rotationSpeed", rotationSpeed);
}

void ContinuousRotation::Start() {
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetMaxAngularVelocity(100);
}

void ContinuousRotation::FixedUpdate() {
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->AddTorque(rotationSpeed);
}

void InitialAngularVelocity::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("initialAngularVelocity", initialAngularVelocity);
    v("stopIfCollisionEnter", stopIfCollisionEnter);
}

void InitialAngularVelocity::Start() {
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetAngularVelocity(initialAngularVelocity);
}

void InitialAngularVelocity::OnCollisionEnter(const Collision&) {
    if (!stopIfCollisionEnter) return;
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetAngularVelocity(Vec3(0.0f));
}
