#pragma once
// What a contact callback learns about the other side of a touching collider pair.
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"

class Collider;
class Rigidbody;
class Node;

struct ContactPoint {
    Vec3 point{0.0f};
    /// Unit normal pointing from the other collider towards this one.
    Vec3 normal{0.0f};
    /// Distance between the two surfaces; negative while they overlap.
    float separation = 0;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

struct Collision {
    /// The other collider.
    Ref<Collider> collider;
    /// The other collider's body; null for a static collider.
    Ref<Rigidbody> rigidbody;
    /// The other body's node, or the other collider's node when it has no body.
    Ref<Node> node;
    /// Empty for OnCollisionExit.
    std::vector<ContactPoint> contacts;
    /// The other side's linear velocity minus this side's, taken before the step solved its contacts.
    Vec3 relativeVelocity{0.0f};
    /// Total impulse the step's contacts applied to this side (N·s).
    Vec3 impulse{0.0f};

    int ContactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};
