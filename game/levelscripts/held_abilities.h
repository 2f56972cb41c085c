#pragma once
// Power-ups the hand picks up: an orb that, once the flying hand touches it, rides on the hand's
// palm and hands every ragdoll part it then meets to its ability.
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/math/math.h"

class Node;

/// What a collected orb gives the hand.
class PlayerAbilityBase : public Component {
public:
    /// The palm of the hand that collected the orb.
    virtual void SetCollisionInfo(Node* palmTransform) { (void)palmTransform; }
    /// Every frame once collected.
    virtual void SetAbility() {}
    /// A ragdoll part met while collected.
    virtual void OnGrab(Node* targetTransform) { (void)targetTransform; }
};

/// Rides at the palm and marks every part it meets with an effect, once per part.
class PlayerAbility : public PlayerAbilityBase {
public:
    void SetCollisionInfo(Node* palmTransform) override;
    void SetAbility() override;
    void OnGrab(Node* targetTransform) override;
    void Fields(FieldVisitor& v) override;

    /// From the palm to this node, world axes.
    Vec3 positionOffset{0.0f};
    /// Spawned on each part met, at its origin.
    AssetRef<Template> effectTransform;

private:
    Ref<Node> palm_;
    std::vector<Ref<Node>> marked_;
};

/// The orb: collected by the hand (a collider on the "Player" layer) touching it.
class PlayerGrabAbilitySetter : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

    bool Collected() const { return collected_; }

    /// Hidden once collected.
    Ref<Node> orbMeshParent;
    /// Looked up under the collecting collider.
    std::string palmName = "palm";
    Ref<PlayerAbilityBase> ability;

private:
    void Collect(Node& collector);

    bool collected_ = false;
};
