#pragma once
// Things that hang on what the hand holds or hits: a held object kept at its grab point, an object
// that sticks to the first ragdoll part it meets, and an octopus whose tentacles become hinge
// chains and which rides the first ragdoll part it meets.
#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "game/player/ithrowable_object.h"

class Collider;
class Joint;
class Node;
class Rigidbody;

/// Keeps a held body at a fixed offset from the node "Top" under `target` (its grab point's top body).
class AdjustOnGrabbedPosition : public Component {
public:
    void Start() override;
    void FixedUpdate() override;
    void Fields(FieldVisitor& v) override;

    Ref<Node> target;
    Ref<Rigidbody> rigidbody;
    /// Added to the offset from `rigidbody` to "Top", world axes.
    Vec3 adjustPosition{0.0f};

private:
    /// True once "Top" is found (the grab point may be spawned after the first frame).
    bool FindTop();

    Ref<Node> top_;
    Vec3 offset_{0.0f};
    /// The grab point's joints hold the adjusted pose for this hold.
    bool adjusted_ = false;
    /// Scratch list, kept for its capacity.
    std::vector<Joint*> joints_;
};

enum class StickCollisionType : int32_t { Trigger = 0, Collision = 1 };
template <>
struct EnumNames<StickCollisionType> {
    static constexpr std::array names{"Trigger", "Collision"};
};

/// Sticks to the first living ragdoll part that enters its trigger or hits it.
class StickOnCollision : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;
    void FixedUpdate() override;
    void Fields(FieldVisitor& v) override;

    Node* Target() const { return target_.Get(); }

    StickCollisionType collisionType = StickCollisionType::Trigger;
    /// Moved under the part in trigger mode.
    std::vector<Ref<Node>> changeParentTransforms;
    /// Follows the part; moved under it in collision mode.
    Ref<Node> stickObjectTransform;

private:
    static bool IsLivingRagdollPart(const Node& node);

    Ref<Node> target_;
};

/// An octopus: its tentacles turn into hinge chains on the first frame; it rides the first ragdoll
/// part that it meets, its own main collider off, until it is thrown again.
class Octopus : public Component {
public:
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;
    void Fields(FieldVisitor& v) override;

    Node* Target() const { return target_.Get(); }

    std::vector<Ref<Node>> tentacleRootList;
    /// The body the first link of every tentacle hangs from.
    Ref<Rigidbody> rootRigid;
    /// Mass of a link over the mass of the link it hangs from.
    float massRatio = 1;
    /// Principal moment of every new link on all axes (kg·m²).
    float inertiaTensor = 0.01f;
    bool isCreateCollider = true;
    /// Radius of a new link's sphere collider.
    float colliderScale = 0.1f;

private:
    /// Links every node under `under`, depth first, each to the one before; returns the last.
    Rigidbody* BuildChain(Node& under, Rigidbody* previous);
    void TakeTarget(Node* part);

    Ref<Node> target_;
    /// Solid collider of this node, off while it rides a part.
    Ref<Collider> mainCollider_;
    ThrowableState lastState_ = ThrowableState::Idle;
};
