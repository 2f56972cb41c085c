/*
 * Ties the rig to its throwable and takes it in and out of the physics simulation. The target is
 * found through the top joint, so ConnectToTarget comes before SetSimulated can carry over
 * velocity and mass. LeaveWhenAtRest arms a countdown that FixedUpdate finishes by parking the
 * rig.
 */
#include "game/player/grab_point.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"

void GrabPoint::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("topPoint", topPoint);
    v("topJoint", topJoint);
    v("bottomPoint", bottomPoint);
    v("bottomJoint", bottomJoint);
    v("fixerPoint", fixerPoint);
}

Vec3 GrabPoint::Position() const {
    return topPoint ? topPoint->node()->Position() : node()->Position();
}

Quat GrabPoint::Rotation() const {
    return topPoint ? topPoint->node()->Rotation() : node()->Rotation();
}

float GrabPoint::CalculateDistance(Vec3 position) const {
    return glm::distance(Position(), position);
}

void GrabPoint::ConnectToTarget(Rigidbody& target) {
    const Vec3 scale = node()->LocalScale() * target.node()->LocalScale();
    auto connect = [&](Rigidbody* body, Joint* joint) {
        if (!body || !joint) return;
        joint->SetConnectedBody(&target);
        // The world offset is divided by both local scales: 1 m up at a combined scale of 2
        // becomes 0.5.
        body->SetCenterOfMass((target.node()->Position() - body->node()->Position()) / scale);
    };
    connect(topPoint, topJoint);
    connect(bottomPoint, bottomJoint);
}

void GrabPoint::SetSimulated(bool simulated) {
    // Any call ends a pending rest watch, so a catch made before the last throw came to rest keeps
    // its rig.
    restWatch_ = -1;
    // A repeated call would shift the mass twice.
    if (simulated == simulated_) return;
    simulated_ = simulated;
    Rigidbody* target = topJoint ? topJoint->ConnectedBody() : nullptr;
    const Vec3 velocity = target ? target->Velocity() : Vec3(0.0f);
    // Three bodies of 0.1 on a target of 2 make it 2.3 when parked and 2 again when simulated.
    float mass = 0;
    for (Rigidbody* body : {topPoint.Get(), bottomPoint.Get(), fixerPoint.Get()}) {
        if (!body) continue;
        mass += body->Mass();
        if (simulated) {
            body->SetVelocity(velocity);
            body->SetAngularVelocity(Vec3(0.0f));
        }
        body->SetEnabled(simulated);
    }
    // The rig sits on the target's centre of mass, so out of the simulation its mass joins the
    // target's: the target is pushed and thrown as before.
    if (target) target->SetMass(target->Mass() + (simulated ? -mass : mass));
}

void GrabPoint::SetSimulated(const std::vector<Ref<GrabPoint>>& points, bool simulated) {
    for (const Ref<GrabPoint>& point : points)
        if (point) point->SetSimulated(simulated);
}

void GrabPoint::LeaveWhenAtRest(const std::vector<Ref<GrabPoint>>& points) {
    for (const Ref<GrabPoint>& point : points)
        if (point && point->simulated_) point->restWatch_ = 1;
}

void GrabPoint::FixedUpdate() {
    if (restWatch_ < 0) return;
    if (restWatch_ > 0) {
        --restWatch_;
        return;
    }
    // A rig without a target counts as at rest.
    const Rigidbody* target = topJoint ? topJoint->ConnectedBody() : nullptr;
    if (target && Math::SqrLength(target->Velocity()) > kRestSpeed * kRestSpeed) return;
    SetSimulated(false);
}
