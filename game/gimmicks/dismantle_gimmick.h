/*
 * Holds the settings that Dismantle reads: dismantleType picks the steps, and the lists and single
 * references name their targets. Settings of a step whose flag is not set have no effect. The
 * component is meant for one call, since Dismantle ends by destroying it.
 */
#pragma once
// Takes a prop apart once, by the steps its flags choose: a new parent, stopped or constrained
// bodies, broken joints, and disabled components, nodes and colliders.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"

class Joint;
class Rigidbody;

class DismantleGimmick : public Component {
public:
    /// Flags.
    enum class DismantleType : int32_t {
        // Values are single bits so that steps can be combined: 34 (2 + 32) adjusts bodies and
        // removes colliders.
        None = 0,
        ChangeParent = 1,
        AdjustRigidbody = 2,
        DestroyJoint = 4,
        RemoveBehaviour = 8,
        RemoveNode = 16,
        RemoveCollider = 32,
    };
    /// Flags.
    enum class RigidbodyAdjustmentType : int32_t { None = 0, KillVelocity = 1, AdjustConstraints = 2 };
    enum class RemoveType : int32_t { Destroy = 0, Disable = 1 };

    // One set of adjustments shared by all bodies in its list. The freeze switches count only if
    // adjustmentType includes AdjustConstraints.
    struct RigidbodyAdjustment {
        RigidbodyAdjustmentType adjustmentType = RigidbodyAdjustmentType::None;
        std::vector<Ref<Rigidbody>> rigidbodyList;
        bool freezePosX = false, freezePosY = false, freezePosZ = false;
        bool freezeRotX = false, freezeRotY = false, freezeRotZ = false;
        void Fields(FieldVisitor& v);
    };
    /// A list of targets to disable. Destroy records do nothing: only disabling is defined.
    template <class Target>
    struct RemovalData {
        // The default is Destroy, so a new record leaves its targets alone until it is set to
        // Disable.
        RemoveType removeType = RemoveType::Destroy;
        std::vector<Ref<Target>> removeTargetList;
        void Fields(FieldVisitor& v) {
            v("removeType", removeType);
            v("removeTargetList", removeTargetList);
        }
    };
    using BehaviourRemoval = RemovalData<Component>;
    using NodeRemoval = RemovalData<Node>;
    using ColliderRemoval = RemovalData<Collider>;

    void Dismantle();
    void Fields(FieldVisitor& v) override;

    DismantleType dismantleType = DismantleType::None;
    Ref<Node> newParent;
    std::vector<RigidbodyAdjustment> rigidBodyAdjustmentList;
    std::vector<Ref<Joint>> jointList;
    std::vector<BehaviourRemoval> behaviourRemovalList;
    std::vector<NodeRemoval> nodeRemovalList;
    std::vector<ColliderRemoval> colliderRemovalList;
    Ref<Rigidbody> rigidbody;
    Ref<Joint> joint;
    Ref<Collider> collider;
    Ref<Node> targetNode;
    bool isKillVelocity = false;
    // For this switch and the next, true destroys the single target and false merely disables it;
    // neither affects the removal lists.
    bool isKillCollider = false;
    bool isKillNode = false;

private:
    bool Has(DismantleType step) const;
    void AdjustRigidbodies();
    void DestroyJoints();
    void RemoveBehaviours();
    void RemoveNodes();
    void RemoveColliders();
};

template <>
struct EnumNames<DismantleGimmick::RemoveType> {
    // The names stand in the order of the enum values, Destroy 0 and Disable 1; keep both in step.
    static constexpr std::array names{"Destroy", "Disable"};
};
