/*
 * Keeps held or thrown objects attached to a point or a body part by writing positions in every
 * physics step. The grab adjuster holds a body at a fixed offset from a "Top" node while its
 * throwable is grabbed. The sticking object and the octopus each take the first suitable part they
 * touch, keep it in target_ and follow it in FixedUpdate(). The octopus also builds its tentacles
 * from hinged bodies at start, which then trail behind the root it moves.
 */
#include "game/levelscripts/held_attachments.h"

#include "engine/core/fields.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace {
IThrowableObject* ThrowableOf(const Node& node) {
    return node.GetComponentInParent<IThrowableObject>();
}

/// Where physics has a node: its body's pose may be ahead of the node until the next step.
Vec3 PhysicsPosition(const Node& node) {
    const Rigidbody* body = node.GetComponent<Rigidbody>();
    return body ? body->Position() : node.Position();
}
}  // namespace

void AdjustOnGrabbedPosition::Start() {
    FindTop();
}

// Start() tries this first and FixedUpdate() repeats it until "Top" exists. Once found, the node
// and the offset are kept, so the offset reflects the poses at that moment.
bool AdjustOnGrabbedPosition::FindTop() {
    if (top_) return true;
    if (!target || !rigidbody) return false;
    Node* top = target->FindDeep("Top");
    if (!top) return false;
    top_ = top;
    // With the top at height 5, the body at 3 and an adjustment of 0.5, the offset is 2.5. The
    // body is later held at 2.5, so a positive adjustment lowers it by that amount.
    offset_ = PhysicsPosition(*top) - rigidbody->Position() + adjustPosition;
    return true;
}

void AdjustOnGrabbedPosition::FixedUpdate() {
    if (!FindTop()) return;
    const IThrowableObject* throwable = ThrowableOf(*node());
    if (!throwable || throwable->GetThrowableState() != ThrowableState::Grabbed) {
        // Cleared on release so that the next grab reconnects the joints again.
        adjusted_ = false;
        return;
    }
    // Placed like a kinematic body for this step: no speed kept, or gravity would pile up and carry
    // it off the offset.
    rigidbody->SetVelocity(Vec3(0.0f));
    rigidbody->SetAngularVelocity(Vec3(0.0f));
    rigidbody->SetPosition(PhysicsPosition(*top_) - offset_);
    if (adjusted_) return;
    // The grab point's joints would pull the body back to where it hung before (and the hand
    // closes any joint that opens): they are reconnected at the adjusted pose instead.
    target->GetComponentsInChildren(joints_);
    for (Joint* joint : joints_)
        if (joint->ConnectedBody() == rigidbody.Get()) joint->SetConnectedBody(rigidbody.Get());
    // Emptied so that no joint pointers are kept until the next grab.
    joints_.clear();
    adjusted_ = true;
}

void AdjustOnGrabbedPosition::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("target", target);
    v("rigidbody", rigidbody);
    v("adjustPosition", adjustPosition);
}

bool StickOnCollision::IsLivingRagdollPart(const Node& node) {
    return node.Layer() == Layers::RagDoll && node.GetComponent<CharacterJoint>();
}

void StickOnCollision::OnTriggerEnter(Collider& other) {
    Node* part = other.node();
    // Only the callback matching collisionType acts, and the first part wins: target_ is never
    // cleared here, so later contacts are ignored.
    if (collisionType != StickCollisionType::Trigger || target_ || !IsLivingRagdollPart(*part)) return;
    target_ = part;
    for (const Ref<Node>& moved : changeParentTransforms)
        if (moved) moved->SetParent(part);
}

void StickOnCollision::OnCollisionEnter(const Collision& collision) {
    // The collider's own node is preferred because it identifies the part that was touched; the
    // collision's node serves only when there is no collider.
    Node* part = collision.collider ? collision.collider->node() : collision.node.Get();
    if (collisionType != StickCollisionType::Collision || target_ || !part || !IsLivingRagdollPart(*part))
        return;
    target_ = part;
    Log::Warning("hit enemy");
    if (stickObjectTransform) stickObjectTransform->SetParent(part);
}

void StickOnCollision::FixedUpdate() {
    if (!target_ || !stickObjectTransform) return;
    const Vec3 at = target_->Position();
    stickObjectTransform->SetPosition(at);
    // The body is moved along with the node, or physics could put the node back at the body's old
    // pose.
    if (Rigidbody* body = stickObjectTransform->GetComponent<Rigidbody>()) body->SetPosition(at);
}

void StickOnCollision::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("collisionType", collisionType);
    v("changeParentTransforms", changeParentTransforms);
    v("stickObjectTransform", stickObjectTransform);
}

void Octopus::Start() {
    // The first solid collider is the one switched off on attachment and on again by a throw;
    // triggers are left alone.
    for (Collider* c : node()->GetComponents<Collider>())
        if (!c->IsTrigger()) {
            mainCollider_ = c;
            break;
        }
    if (!rootRigid) {
        Log::Error("Octopus \"{}\": no rootRigid to hang the tentacles from", node()->Name());
        return;
    }
    for (const Ref<Node>& root : tentacleRootList)
        if (root) BuildChain(*root, rootRigid.Get());
    // Starting from the current state keeps an object that is already in flight from counting as
    // newly thrown.
    if (const IThrowableObject* throwable = ThrowableOf(*node())) lastState_ = throwable->GetThrowableState();
}

// Walks the children depth first and returns the last body reached, which the next sibling then
// hangs from. If A holds B and C follows A, the order is root, A, B, C.
Rigidbody* Octopus::BuildChain(Node& under, Rigidbody* previous) {
    for (const auto& child : under.Children()) {
        Node& link = *child;
        link.SetLayer(Layers::NonTarget);
        Rigidbody* body = link.GetComponent<Rigidbody>();
        // A link that already has a body keeps its own mass and joints, but still serves as the
        // anchor for the links after it.
        if (!body) {
            body = link.AddComponent<Rigidbody>();
            // Mass shrinks by the ratio at each new link: a root of 1 with a ratio of 0.5 gives
            // 0.5, then 0.25.
            body->SetMass(previous->Mass() * massRatio);
            body->SetInertiaTensor(Vec3(inertiaTensor));
            auto* hinge = link.AddComponent<HingeJoint>();
            // Pivoting on the link before it, the tentacle swings instead of spinning in place.
            hinge->SetAnchor(link.InverseTransformPoint(previous->node()->Position()));
            hinge->SetConnectedBody(previous);
            if (isCreateCollider) link.AddComponent<SphereCollider>()->SetRadius(colliderScale);
        }
        previous = BuildChain(link, body);
    }
    return previous;
}

void Octopus::TakeTarget(Node* part) {
    if (target_ || !part || !part->GetComponent<CharacterJoint>()) return;
    target_ = part;
    // With the solid collider off, the octopus can sit on the part without pushing it away.
    if (mainCollider_) mainCollider_->SetEnabled(false);
}

void Octopus::OnTriggerEnter(Collider& other) {
    TakeTarget(other.node());
}

void Octopus::OnCollisionEnter(const Collision& collision) {
    TakeTarget(collision.collider ? collision.collider->node() : collision.node.Get());
}

void Octopus::FixedUpdate() {
    if (const IThrowableObject* throwable = ThrowableOf(*node())) {
        const ThrowableState state = throwable->GetThrowableState();
        // Only the step that enters Thrown turns the collider on. Testing the state alone would do
        // so in every step of the flight and undo what TakeTarget() switched off.
        if (state == ThrowableState::Thrown && lastState_ != ThrowableState::Thrown && mainCollider_)
            mainCollider_->SetEnabled(true);
        lastState_ = state;
    }
    // Only the root is placed; the tentacles follow through their hinges.
    if (target_ && rootRigid) rootRigid->SetPosition(target_->Position());
}

void Octopus::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("tentacleRootList", tentacleRootList);
    v("rootRigid", rootRigid);
    v("massRatio", massRatio);
    v("inertiaTensor", inertiaTensor);
    v("isCreateCollider", isCreateCollider);
    v("colliderScale", colliderScale);
}
