// One physics step: node poses in, velocities integrated the common engine's way, one Bullet step,
// body poses out, then the callbacks.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/node.h"
#include "engine/physics/physics_private.h"

namespace {
int Depth(const Node* n) {
    int d = 0;
    for (const Node* p = n->Parent(); p; p = p->Parent()) ++d;
    return d;
}

/// The passes over the bodies wait on memory at each one, states and Bullet bodies lying apart:
/// this starts loading the state some places ahead and the Bullet body of one nearer.
void Prefetch(const std::vector<BodyState*>& states, size_t i) {
    constexpr size_t kAhead = 8;
    if (i + kAhead < states.size()) {
        const BodyState* s = states[i + kAhead];
        __builtin_prefetch(s);
        __builtin_prefetch(&s->inWorld);
    }
    if (i + kAhead / 2 < states.size()) {
        const char* rb = reinterpret_cast<const char*>(states[i + kAhead / 2]->rb.get());
        for (int line = 0; line < 4; ++line) __builtin_prefetch(rb + 64 * line);  // pose and flags
    }
}

bool SameTransform(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
           std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-6f;
}
}  // namespace

void PhysicsWorldImpl::SortBodies() {
    if (bodiesSorted && !statesStale) return;
    if (!bodiesSorted) SortByDepth();
    // Parked bodies (most grab rigs) are left out: every pass would only skip them.
    states.clear();
    for (Rigidbody* rb : bodies)
        if (rb->State()->inWorld) states.push_back(rb->State());
    statesStale = false;
}

void PhysicsWorldImpl::SortByDepth() {
    for (Rigidbody* rb : bodies) rb->State()->depth = Depth(rb->node());
    // Parents first, so that writing a child's world pose sees its parent's new pose. Stable and in
    // place (std::stable_sort takes a buffer from the heap); the list is nearly sorted already.
    for (size_t i = 1; i < bodies.size(); ++i) {
        Rigidbody* body = bodies[i];
        const int depth = body->State()->depth;
        size_t j = i;
        for (; j > 0 && bodies[j - 1]->State()->depth > depth; --j) bodies[j] = bodies[j - 1];
        bodies[j] = body;
    }
    bodiesSorted = true;
}

void PhysicsWorldImpl::SyncIn() {
    SortBodies();
    for (size_t i = 0; i < states.size(); ++i) {
        Prefetch(states, i);
        BodyState& s = *states[i];
        if (!s.inWorld) continue;
        // Reading every node of every body each step costs more than the rest of this pass: the
        // nodes say when one of them changed.
        if (!s.nodesChanged) {
            if (s.hasTriggers && s.rb->isActive()) FollowTriggers(s);
            continue;
        }
        Rigidbody* body = s.owner;
        Node* node = s.node;
        const bool rescaled = s.nodesChanged & Node::kScaleChanged;
        bool moved = node->HasChanged();
        bool reshape = false;
        // Most bodies (an animated limb, say) have their colliders on their own node, and scales
        // seldom change: then the colliders need no look.
        for (size_t k = 0; (rescaled || s.offNodeColliders) && k < s.colliders.size(); ++k) {
            Collider* c = s.colliders[k];
            Node* cn = c->node();
            if (!cn->HasChanged()) continue;
            ColliderState& cs = *c->State();
            if (rescaled && glm::any(glm::notEqual(glm::abs(cn->LossyScale()), cs.scale))) reshape = true;
            if (cn != node) {
                btTransform local =
                    NodePose(*node).inverse() * NodePose(*cn) *
                    btTransform(btQuaternion::getIdentity(), ToBt(c->Shape().center * cn->LossyScale()));
                if (!SameTransform(local, cs.local)) reshape = true;
            }
        }
        if (reshape) {
            RebuildBody(body);
            for (Joint* j : joints)
                if (j->State()->dirty) BuildJoint(j);
        } else if (moved) {
            btTransform t = NodePose(*node) * s.com;
            s.rb->setWorldTransform(t);
            s.rb->setInterpolationWorldTransform(t);
            s.rb->activate(true);
        }
        if (moved || reshape) ClearChanged(s);
        // A collider's node that moved without reshaping stays changed, and is looked at again.
        bool changed = node->HasChanged();
        if (s.offNodeColliders)
            for (Collider* c : s.colliders) changed = changed || c->node()->HasChanged();
        s.nodesChanged = changed ? Node::kPoseChanged : 0;
        if (s.hasTriggers && (s.rb->isActive() || moved || reshape)) FollowTriggers(s);
    }
    if (!staticsChanged) return;
    staticsChanged = 0;
    for (size_t i = 0; i < colliders.size(); ++i) {
        Collider* c = colliders[i];
        ColliderState& cs = *c->State();
        if (cs.body || !cs.object) continue;
        Node* cn = c->node();
        if (!cn->HasChanged()) continue;
        cn->SetHasChanged(false);
        if (glm::any(glm::notEqual(glm::abs(cn->LossyScale()), cs.scale))) {
            Detach(c);
            BuildStatic(c);
            RewatchNode(cn);
        } else {
            cs.object->setWorldTransform(NodePose(*cn) * cs.local);
            dynamics.updateSingleAabb(cs.object.get());
            if (!c->IsTrigger()) NoteStatic(*cs.object);
        }
    }
}

void PhysicsWorldImpl::ClearChanged(BodyState& s) {
    s.node->SetHasChanged(false);
    if (s.offNodeColliders)
        for (Collider* c : s.colliders) c->node()->SetHasChanged(false);
}

void PhysicsWorldImpl::FollowTriggers(BodyState& s) {
    btTransform nodePose = s.rb->getWorldTransform() * s.comInverse;
    for (Collider* c : s.colliders)
        if (ColliderState* cs = c->State(); cs->object) cs->object->setWorldTransform(nodePose * cs->local);
}

void PhysicsWorldImpl::Integrate(float dt) {
    btVector3 g = ToBt(gravity);
    // Without a static collider there is no level to leave.
    const float fallLimit =
        std::isfinite(lowestStatic) ? lowestStatic - kFallDepth : -std::numeric_limits<float>::infinity();
    SortBodies();
    for (size_t i = 0; i < states.size(); ++i) {
        Prefetch(states, i);
        BodyState& s = *states[i];
        if (!s.inWorld) continue;
        btRigidBody& rb = *s.rb;
        Rigidbody* body = s.owner;
        if (s.hasTarget) {
            s.hasTarget = false;
            btTransform t = s.target * s.com;
            rb.setWorldTransform(t);
            // A kinematic body keeps its old interpolation pose: Bullet derives its velocity from it.
            if (!body->isKinematic_) rb.setInterpolationWorldTransform(t);
            rb.activate(true);
            s.moved = true;
        }
        // Only a body kinematic in Bullet can be a kinematic one.
        if (rb.isKinematicObject() && body->isKinematic_) {
            s.preSolveVelocity =
                (rb.getWorldTransform().getOrigin() - rb.getInterpolationWorldTransform().getOrigin()) / dt;
            continue;
        }
        if (rb.isKinematicObject()) {  // frozen on every axis: forces move nothing
            s.accel = s.deltaV = s.angularAccel = s.deltaW = btVector3(0, 0, 0);
            s.preSolveVelocity = btVector3(0, 0, 0);
            continue;
        }
        if (rb.isActive() && rb.getWorldTransform().getOrigin().y() < fallLimit) {
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
            rb.setActivationState(ISLAND_SLEEPING);
        }
        if (!rb.isActive()) {
            s.preSolveVelocity = btVector3(0, 0, 0);
            continue;
        }
        btVector3 v = rb.getLinearVelocity();
        btVector3 w = rb.getAngularVelocity();
        if (body->useGravity_) v += g * dt;
        v += s.accel * dt + s.deltaV;
        w += s.angularAccel * dt + s.deltaW;
        s.accel = s.deltaV = s.angularAccel = s.deltaW = btVector3(0, 0, 0);
        v *= rb.getLinearFactor();
        w *= rb.getAngularFactor();
        // The common engine's drag: v *= 1 / (1 + drag * dt), after this step's forces.
        v *= 1.0f / (1.0f + body->drag_ * dt);
        w *= 1.0f / (1.0f + body->angularDrag_ * dt);
        float speed = w.length();
        if (speed > body->maxAngularVelocity_) w *= body->maxAngularVelocity_ / speed;
        rb.setLinearVelocity(v);
        rb.setAngularVelocity(w);
        s.preSolveVelocity = v;
    }
}

void PhysicsWorldImpl::WriteOut() {
    SortBodies();
    written.clear();
    for (size_t i = 0; i < states.size(); ++i) {
        Prefetch(states, i);
        BodyState& s = *states[i];
        if (!s.inWorld) continue;
        const bool write = s.moved || (!s.rb->isKinematicObject() && s.rb->isActive());
        s.moved = false;
        if (!write) continue;
        written.push_back(&s);
        btTransform t = s.rb->getWorldTransform() * s.comInverse;
        Node* node = s.node;
        Vec3 p = ToVec(t.getOrigin());
        Quat q = ToQuat(t.getRotation());
        if (Node* parent = node->Parent()) {
            // Local pose straight from the parent's rotation and scale: no matrix inverse per body.
            Quat inv = glm::inverse(parent->Rotation());
            Vec3 scale = parent->LossyScale();
            Vec3 local = inv * (p - parent->Position());
            node->SetLocalPose(
                {SafeDiv(local.x, scale.x), SafeDiv(local.y, scale.y), SafeDiv(local.z, scale.z)}, inv * q);
        } else {
            node->SetLocalPose(p, q);
        }
    }
    // Only now: writing a parent marks its children changed.
    for (BodyState* s : written) {
        ClearChanged(*s);
        s->nodesChanged &= ~Node::kPoseChanged;  // a scale set meanwhile is still to be looked at
    }
}

void PhysicsWorldImpl::CheckBreaks() {
    // Few joints can break: the others are not visited each step.
    if (breakableStale) {
        breakable.clear();
        for (Joint* j : joints)
            if (!std::isinf(j->breakForce_) || !std::isinf(j->breakTorque_)) breakable.push_back(j);
        breakableStale = false;
    }
    for (Joint* j : breakable) {
        JointState& s = *j->State();
        if (!s.constraint || s.broken) continue;
        float force = s.feedback.m_appliedForceBodyB.length();
        float torque = s.feedback.m_appliedTorqueBodyB.length();
        if (force > j->breakForce_ || torque > j->breakTorque_) {
            DropJoint(j);
            s.broken = true;
            breaks.push_back({j, force});
        }
    }
}

void PhysicsWorldImpl::Step(float dt) {
    if (dt <= 0) return;
    Flush();
    SyncIn();
    Integrate(dt);
    dynamics.getSolverInfo().m_numIterations = solverIterations;
    dynamics.stepSimulation(dt, 0, dt);
    CheckBreaks();
    WriteOut();
    CollectEvents();
    DeliverEvents();
}
