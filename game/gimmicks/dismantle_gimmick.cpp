/*
 * Runs the dismantling steps whose flags are set, in a fixed order, then removes the component
 * itself. Most steps work on two sources: a list of records or references, and a single reference
 * with its own switch. List records act only when marked Disable, whereas the single node and
 * collider can also be destroyed. Unset references are skipped throughout, so a partly filled
 * setup is valid.
 */
#include "game/gimmicks/dismantle_gimmick.h"

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"

namespace {
void StopBody(Rigidbody& body) {
    body.SetVelocity(Vec3(0.0f));
    body.SetAngularVelocity(Vec3(0.0f));
}

// Builds the full set from None, so unticked axes are absent from it: freezePosY and freezeRotX
// alone give FreezePositionY | FreezeRotationX, and no ticks give None.
RigidbodyConstraints ConstraintsOf(const DismantleGimmick::RigidbodyAdjustment& a) {
    using C = RigidbodyConstraints;
    C c = C::None;
    if (a.freezePosX) c = c | C::FreezePositionX;
    if (a.freezePosY) c = c | C::FreezePositionY;
    if (a.freezePosZ) c = c | C::FreezePositionZ;
    if (a.freezeRotX) c = c | C::FreezeRotationX;
    if (a.freezeRotY) c = c | C::FreezeRotationY;
    if (a.freezeRotZ) c = c | C::FreezeRotationZ;
    return c;
}

bool HasAdjustment(DismantleGimmick::RigidbodyAdjustmentType set,
                   DismantleGimmick::RigidbodyAdjustmentType bit) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(bit)) != 0;
}

/// The targets of every Disable record.
template <class Record, class Action>
void ForEachDisabled(const std::vector<Record>& records, Action action) {
    // One template serves components, nodes and colliders because their records share the same
    // field names; the action receives a reference and needs no null check.
    for (const Record& record : records) {
        if (record.removeType != DismantleGimmick::RemoveType::Disable) continue;
        for (const auto& target : record.removeTargetList)
            if (target) action(*target);
    }
}
}  // namespace

void DismantleGimmick::RigidbodyAdjustment::Fields(FieldVisitor& v) {
    v("adjustmentType", adjustmentType);
    v("rigidbodyList", rigidbodyList);
    v("freezePosX", freezePosX);
    v("freezePosY", freezePosY);
    v("freezePosZ", freezePosZ);
    v("freezeRotX", freezeRotX);
    v("freezeRotY", freezeRotY);
    v("freezeRotZ", freezeRotZ);
}

// True when the flags share a bit: a dismantleType of 6 (2 + 4) selects AdjustRigidbody and
// DestroyJoint and nothing else.
bool DismantleGimmick::Has(DismantleType step) const {
    return (static_cast<int32_t>(dismantleType) & static_cast<int32_t>(step)) != 0;
}

void DismantleGimmick::Dismantle() {
    if (Has(DismantleType::ChangeParent) && newParent) node()->SetParent(newParent);
    if (Has(DismantleType::AdjustRigidbody)) AdjustRigidbodies();
    if (Has(DismantleType::DestroyJoint)) DestroyJoints();
    if (Has(DismantleType::RemoveBehaviour)) RemoveBehaviours();
    if (Has(DismantleType::RemoveNode)) RemoveNodes();
    if (Has(DismantleType::RemoveCollider)) RemoveColliders();
    // Only this component goes, and it goes whichever steps ran, even with no flag set. Its node
    // stays unless a step removed it.
    world().Destroy(this);
}

void DismantleGimmick::AdjustRigidbodies() {
    for (const RigidbodyAdjustment& adjustment : rigidBodyAdjustmentList) {
        for (const Ref<Rigidbody>& body : adjustment.rigidbodyList) {
            if (!body) continue;
            if (HasAdjustment(adjustment.adjustmentType, RigidbodyAdjustmentType::KillVelocity))
                StopBody(*body);
            // A record may carry both adjustments (value 3); the body is then stopped first and
            // constrained afterwards.
            if (HasAdjustment(adjustment.adjustmentType, RigidbodyAdjustmentType::AdjustConstraints))
                body->SetConstraints(ConstraintsOf(adjustment));
        }
    }
    // The single body can only be stopped, never constrained, and its switch counts only when the
    // AdjustRigidbody step runs.
    if (rigidbody && isKillVelocity) StopBody(*rigidbody);
}

void DismantleGimmick::DestroyJoints() {
    for (const Ref<Joint>& j : jointList)
        if (j) world().Destroy(j.Get());
    // Drops the references to joints that have just been handed over for destruction.
    jointList.clear();
    if (joint) world().Destroy(joint.Get());
}

void DismantleGimmick::RemoveBehaviours() {
    ForEachDisabled(behaviourRemovalList, [](Component& c) { c.SetEnabled(false); });
}

void DismantleGimmick::RemoveNodes() {
    ForEachDisabled(nodeRemovalList, [](Node& n) { n.SetActive(false); });
    // The records above are handled even when no single target is set; this return skips only the
    // single node.
    if (!targetNode) return;
    if (isKillNode)
        world().Destroy(targetNode.Get());
    else
        targetNode->SetActive(false);
}

void DismantleGimmick::RemoveColliders() {
    ForEachDisabled(colliderRemovalList, [](Collider& c) { c.SetEnabled(false); });
    if (!collider) return;
    // Destroying takes the collider away for good, while disabling leaves it on its node, where it
    // can be enabled again.
    if (isKillCollider)
        world().Destroy(collider.Get());
    else
        collider->SetEnabled(false);
}

void DismantleGimmick::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("dismantleType", dismantleType);
    v("newParent", newParent);
    v("rigidBodyAdjustmentList", rigidBodyAdjustmentList);
    v("jointList", jointList);
    v("behaviourRemovalList", behaviourRemovalList);
    v("nodeRemovalList", nodeRemovalList);
    v("colliderRemovalList", colliderRemovalList);
    v("rigidbody", rigidbody);
    v("joint", joint);
    v("collider", collider);
    v("targetNode", targetNode);
    v("isKillVelocity", isKillVelocity);
    v("isKillCollider", isKillCollider);
    v("isKillNode", isKillNode);
}
