/*
 * Takes a loose object through its catch and its throw. Start builds the grab points and gathers
 * the colliders, which the other methods then work on, so before Start there is nothing to grab or
 * to move between layers. SetGrabbed brings the grab points into the simulation and moves the
 * colliders out of the aim's way; Throw pushes all bodies and leaves a routine to restore the
 * layer.
 */
#include "game/player/throwable_object.h"

#include <algorithm>
#include <limits>

#include "engine/core/fields.h"
#include "engine/core/layers.h"
#include "engine/core/node.h"
#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/player/grab_point.h"

void ThrowableObject::Start() {
    // Multiplies the scales from this node up to and including `root`: 2 here under a root of 0.5
    // gives 1. Without a root only the node's own scale counts.
    Vec3 total = node()->LocalScale();
    if (root && root.Get() != node()) {
        for (Node* n = node()->Parent(); n; n = n->Parent()) {
            total *= n->LocalScale();
            if (n == root.Get()) break;
        }
    }
    if (!rigidbody) rigidbody = GetComponent<Rigidbody>();
    grabPointprefab = Resources::Load<Template>("Prefabs/GrabPoint");
    if (rigidbody && grabPointprefab) {
        grabPointList.clear();
        for (const Ref<Node>& pointRoot : grabPointRootList) {
            if (!pointRoot) continue;
            Node* instance = grabPointprefab->Instantiate(world(), pointRoot.Get());
            GrabPoint* grabPoint = instance ? instance->GetComponent<GrabPoint>() : nullptr;
            if (!grabPoint) continue;
            instance->SetLocalPose(Vec3(0.0f), Math::Identity());
            // Dividing cancels the inherited scale: at a total of 2 the local scale is 1.1722,
            // which comes out as 2.3444 again.
            instance->SetLocalScale(Vec3(kGrabPointScale) / total);
            grabPoint->ConnectToTarget(*rigidbody);
            grabPointList.emplace_back(grabPoint);
        }
    }
    // Nothing holds the object yet: its rigs wait outside the simulation for a catch.
    GrabPoint::SetSimulated(grabPointList, false);
    // Gathered once, so a collider added later is not reached by ChangeThrowableLayer.
    colliderList.clear();
    for (Collider* c : node()->GetComponentsInChildren<Collider>()) colliderList.emplace_back(c);
}

void ThrowableObject::FixedUpdate() {
    // Like gravity itself, the extra pull leaves a sleeping body asleep.
    if (rigidbody && !rigidbody->IsSleeping())
        rigidbody->AddForce(Vec3(0, gravity, 0), ForceMode::Acceleration);
}

// Starting from infinity lets the first finite distance win, and the strict comparison keeps the
// earlier point on a tie: for 3, 1, 1 it is the second. With no active point the result is null.
GrabPoint* ThrowableObject::GetNearestGrabPoint(Vec3 hitPosition) {
    GrabPoint* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const Ref<GrabPoint>& point : grabPointList) {
        if (!point || !point->node()->ActiveInHierarchy()) continue;
        float d = point->CalculateDistance(hitPosition);
        if (d < best) {
            best = d;
            nearest = point.Get();
        }
    }
    return nearest;
}

void ThrowableObject::SetGrabbed() {
    GrabPoint::SetSimulated(grabPointList, true);
    throwableState = ThrowableState::Grabbed;
    ChangeThrowableLayer(Layers::Grabbed);
    for (const Ref<Rigidbody>& body : rigidbodyList)
        if (body) body->SetConstraints(RigidbodyConstraints::None);
}

// A layer belongs to the node, so one enabled collider moves everything else on its node too.
void ThrowableObject::ChangeThrowableLayer(int layer) {
    for (const Ref<Collider>& c : colliderList)
        if (c && c->Enabled()) c->node()->SetLayer(layer);
}

void ThrowableObject::Throw(Vec3 hitPos, Vec3 forceDir, float force) {
    throwableState = ThrowableState::Thrown;
    // Only the direction of `forceDir` counts: (0, 0, 4) with force 150 gives (0, 0, 150). Each
    // body below receives this impulse in full; it is not divided among them.
    const Vec3 impulse = Math::Normalized(forceDir) * force;
    for (const Ref<Rigidbody>& body : rigidbodyList) {
        if (!body) continue;
        body->SetConstraints(RigidbodyConstraints::None);
        body->AddForceAtPosition(impulse, hitPos, ForceMode::Impulse);
    }
    for (const Ref<GrabPoint>& point : grabPointList) {
        if (!point) continue;
        if (point->topPoint) point->topPoint->AddForceAtPosition(impulse, hitPos, ForceMode::Impulse);
        if (point->bottomPoint) point->bottomPoint->AddForceAtPosition(impulse, hitPos, ForceMode::Impulse);
    }
    GrabPoint::LeaveWhenAtRest(grabPointList);
    StartRoutine(CoRestoreLayer());
}

Routine ThrowableObject::CoRestoreLayer() {
    // Keeps the colliders on their held layer through one physics step, so the object starts to
    // move before it is back on the default layer.
    co_yield WaitFixedStep{};
    ChangeThrowableLayer(Layers::Default);
}

void ThrowableObject::KillVelocity() {
    auto stop = [](Rigidbody* body) {
        if (!body) return;
        body->SetVelocity(Vec3(0.0f));
        body->SetAngularVelocity(Vec3(0.0f));
    };
    for (const Ref<Rigidbody>& body : rigidbodyList) stop(body);
    // Stopping a body twice is harmless, so the grab point bodies need no de-duplication.
    for (const Ref<GrabPoint>& point : grabPointList) {
        if (!point) continue;
        stop(point->topPoint);
        stop(point->bottomPoint);
    }
}

void ThrowableObject::RecalculateGrabPointScale() {
    // Uses the same division as Start, but by the object's own x scale: at 0.5 each point gets
    // 4.6888.
    const float scale = kGrabPointScale / node()->LocalScale().x;
    for (const Ref<GrabPoint>& point : grabPointList)
        if (point) point->node()->SetLocalScale(Vec3(scale));
}

// The grab point and collider lists are left out because Start rebuilds them.
void ThrowableObject::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("root", root);
    v("rigidbody", rigidbody);
    v("rigidbodyList", rigidbodyList);
    v("grabPointRootList", grabPointRootList);
    v("gravity", gravity);
    v("throwableState", throwableState);
}
