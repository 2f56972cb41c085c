/*
 * Moves a point on a damped spring in world space and turns the bone towards it. Awake records the
 * rest rotation that all else is measured from, OnEnable puts the tip at rest, and LateUpdate
 * advances it, limits the swing and writes the local rotation.
 */
#include "engine/anim/springy_bone.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/time.h"

void SpringyBone::Awake() {
    restRotation_ = node()->LocalRotation();
}

void SpringyBone::OnEnable() {
    // Starts at rest wherever the bone has been carried while it was off.
    node()->SetLocalRotation(restRotation_);
    tip_ = RestTip();
    velocity_ = Vec3(0.0f);
}

// Uses the stored rest rotation, not the current one, which already contains the last swing.
Vec3 SpringyBone::RestTip() const {
    const Node* parent = node()->Parent();
    const Quat parentRotation = parent ? parent->Rotation() : Math::Identity();
    return node()->Position() + parentRotation * restRotation_ * Vec3(0, length, 0);
}

void SpringyBone::LateUpdate() {
    const float dt = Time::DeltaTime();
    if (dt <= 0 || length <= 0) return;
    const Vec3 rest = RestTip();
    velocity_ += (rest - tip_) * stiffness * dt;
    // With damping 8, a 1/60 s frame keeps about 87% of the velocity. From 0.125 s up the factor
    // would reach zero or less, and the clamp stops it from reversing the motion.
    velocity_ *= std::max(0.0f, 1.0f - damping * dt);
    tip_ += velocity_ * dt;
    const Vec3 origin = node()->Position();
    const Vec3 restDir = Math::Normalized(rest - origin);
    Vec3 dir = tip_ - origin;
    if (Math::Length(dir) < 1e-6f) return;
    dir = Math::Normalized(dir);
    // Rounding can push the dot product just past 1, where acos gives NaN.
    const float angle = glm::degrees(std::acos(std::clamp(glm::dot(restDir, dir), -1.0f, 1.0f)));
    if (angle > maxAngle) {
        const Vec3 axis = glm::cross(restDir, dir);
        // A tip directly opposite to rest gives no usable axis, so the bone falls back to its rest
        // direction.
        dir = Math::Length(axis) < 1e-6f
                  ? restDir
                  : glm::angleAxis(glm::radians(maxAngle), glm::normalize(axis)) * restDir;
        tip_ = origin + dir * length;
    }
    const Node* parent = node()->Parent();
    const Quat parentRotation = parent ? parent->Rotation() : Math::Identity();
    const Quat swing = Math::FromToRotation(restDir, dir);
    // The swing is a world-space rotation; the parent's rotation and its inverse around it bring
    // it into the parent's space.
    node()->SetLocalRotation(glm::inverse(parentRotation) * swing * parentRotation * restRotation_);
}

void SpringyBone::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("stiffness", stiffness);
    v("damping", damping);
    v("length", length);
    v("maxAngle", maxAngle);
}
