// Bodies, colliders and joints joining and leaving a world; the building waits for the next flush.
#include <algorithm>

#include "engine/core/node.h"
#include "engine/physics/physics_private.h"

// Joining mostly records and queues: bodies go to `rebuilds`, colliders to `homeless`, and joints
// are marked dirty, so several changes before a flush share one build. Attach then gives a
// collider to the nearest registered body at or above its node, or makes it static. Leaving acts
// at once, and its order matters: joints go before their body, and the body leaves the world
// before the shapes it points to are freed. RewatchNode keeps node change flags pointing at live
// state through all of this.
void PhysicsWorldImpl::AddBody(Rigidbody* body) {
    body->state_ = std::make_unique<BodyState>();
    BodyState& s = *body->state_;
    s.impl = this;
    s.owner = body;
    s.node = body->node();
    // A massless body with the shared empty shape serves until the first rebuild.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &emptyShape);
    s.rb = std::make_unique<btRigidBody>(info);
    s.rb->setUserPointer(body);
    s.rb->setUserIndex(kBodyObject);
    s.rb->setFlags(0);  // no gyroscopic term: the common engine has none
    // RemoveBody saves these velocities, so a body switched off and on again keeps its motion.
    s.rb->setLinearVelocity(ToBt(body->velocity_));
    s.rb->setAngularVelocity(ToBt(body->angularVelocity_));
    bodies.push_back(body);
    // A parked body joins the step's passes later, at a catch: room for it now, not then.
    states.reserve(bodies.capacity());
    bodiesSorted = false;
    rebuilds.push_back(body);
    RewatchNode(body->node());
    // Colliders below may now belong to this body.
    std::vector<Collider*>& below = belowScratch;
    below.clear();
    body->node()->GetComponentsInChildren(below);
    // Colliders under a nested body are queued too; Attach's upward search hands them back to that
    // nearer body.
    for (Collider* c : below)
        if (c->State() && c->State()->impl == this) Rehome(c);
}

void PhysicsWorldImpl::RemoveBody(Rigidbody* body) {
    ++removals;
    BodyState& s = *body->state_;
    body->velocity_ = ToVec(s.rb->getLinearVelocity());
    body->angularVelocity_ = ToVec(s.rb->getAngularVelocity());
    // A joint's own body is the one on its node: no component search per joint.
    for (Joint* j : joints)
        if (j->node() == body->node() || j->ConnectedBody() == body) {
            // Matched by node and connected body rather than by constraint, so joints not built
            // yet are marked as well.
            DropJoint(j);
            j->State()->dirty = true;
            jointsDirty = true;
        }
    RemoveBodyFromWorld(body);
    for (Collider* c : s.colliders) {
        ColliderState& cs = *c->State();
        // Cleared now because the later Attach starts with Detach, which would otherwise reach
        // into the body state freed below.
        cs.body = nullptr;
        cs.shape.reset();
        if (cs.object) cs.object.reset();  // already out of the world
        Rehome(c);
    }
    std::erase(bodies, body);
    statesStale = true;
    std::erase(rebuilds, body);
    // Nothing may point at the flag of the state about to go; the colliders' next homes set theirs.
    body->node()->SetChangeFlag(nullptr);
    for (Collider* c : s.colliders) c->node()->SetChangeFlag(nullptr);
    body->state_.reset();
}

// A node has one change flag, so a body on the node itself comes first, then the first collider
// here that has a home. With neither, the flag is cleared.
void PhysicsWorldImpl::RewatchNode(Node* node) {
    uint8_t* flag = nullptr;
    if (Rigidbody* rb = node->GetComponent<Rigidbody>(); rb && rb->State() && rb->State()->impl == this)
        flag = &rb->State()->nodesChanged;
    for (size_t i = 0; !flag && i < node->Components().size(); ++i) {
        auto* c = Node::As<Collider>(node->Components()[i].get());
        const ColliderState* cs = c ? c->State() : nullptr;
        if (!cs || cs->impl != this) continue;
        if (cs->body)
            flag = &cs->body->State()->nodesChanged;
        else if (cs->object)
            flag = &staticsChanged;
    }
    node->SetChangeFlag(flag);
}

// Takes the body and its triggers out but keeps the objects. Calling it for a body already out
// does nothing.
void PhysicsWorldImpl::RemoveBodyFromWorld(Rigidbody* body) {
    BodyState& s = *body->State();
    if (!s.inWorld) return;
    // Constraints refer to the body, so they go first; touching bodies are woken while the
    // contacts that name them still exist.
    DropJointsOf(body);
    WakeTouching(s.rb.get());
    dynamics.removeRigidBody(s.rb.get());
    for (Collider* c : s.colliders)
        if (ColliderState* cs = c->State(); cs->object) dynamics.removeCollisionObject(cs->object.get());
    s.inWorld = false;
    statesStale = true;
}

void PhysicsWorldImpl::RequestRebuild(Rigidbody* body) {
    BodyState* s = body->State();
    if (!s || s->impl != this) return;
    // The search keeps a body from being queued twice, however many of its colliders change before
    // the flush.
    if (std::find(rebuilds.begin(), rebuilds.end(), body) == rebuilds.end()) rebuilds.push_back(body);
    s->rebuild = true;
}

void PhysicsWorldImpl::AddCollider(Collider* c) {
    ColliderState& s = *c->State();
    s.impl = this;
    s.layer = c->node()->Layer();
    colliders.push_back(c);
    Rehome(c);
}

void PhysicsWorldImpl::RemoveCollider(Collider* c) {
    ++removals;
    Detach(c);
    std::erase(colliders, c);
    // Both lists hold raw pointers, so a collider removed while still waiting for a home must
    // leave the queue too.
    std::erase(homeless, c);
    ColliderState& s = *c->State();
    // Left set, this would make Rehome return early when the collider is added again, and it would
    // never be queued.
    s.homeless = false;
    s.impl = nullptr;
    // As in the common engine, ignore pairs do not outlive a disabled collider.
    std::erase_if(ignoredPairs, [k = ObjectKey(c)](const PairKey& p) { return p.a == k || p.b == k; });
}

void PhysicsWorldImpl::Rehome(Collider* c) {
    ColliderState& s = *c->State();
    // The flag mirrors membership of `homeless`, so repeated changes queue a collider once.
    if (s.homeless) return;
    s.homeless = true;
    homeless.push_back(c);
}

void PhysicsWorldImpl::Detach(Collider* c) {
    ColliderState& s = *c->State();
    if (s.body) {
        Rigidbody* body = s.body;
        BodyState& b = *body->State();
        RemoveBodyFromWorld(body);  // its shape still points at this collider's
        std::erase(b.colliders, c);
        // Must mirror the increment in Attach, or the body would misjudge whether its own node
        // alone tells of movement.
        if (c->node() != b.node) --b.offNodeColliders;
        // The shape may be a child of the compound or the body's direct shape; both links are cut
        // before it is freed.
        if (b.compound) b.compound->removeChildShape(s.shape.get());
        if (b.rb->getCollisionShape() == s.shape.get()) b.rb->setCollisionShape(&emptyShape);
        RequestRebuild(body);
        s.body = nullptr;
    }
    if (s.object) {
        // A body's trigger has already left with the body and has no proxy, so this applies to an
        // object still in the world.
        if (s.object->getBroadphaseHandle()) {
            WakeTouching(s.object.get());
            dynamics.removeCollisionObject(s.object.get());
        }
        s.object.reset();
    }
    // The mesh shape points into the triangles, so it is freed first.
    s.shape.reset();
    s.triangles.reset();
    RewatchNode(c->node());
}

void PhysicsWorldImpl::Attach(Collider* c) {
    ColliderState& s = *c->State();
    s.homeless = false;
    Detach(c);
    s.layer = c->node()->Layer();
    Rigidbody* owner = nullptr;
    // The search starts at the collider's own node and stops at the first body: a hand with its
    // own body keeps its collider, even under an arm that has one.
    for (Node* n = c->node(); n && !owner; n = n->Parent())
        if (Rigidbody* rb = n->GetComponent<Rigidbody>(); rb && rb->State() && rb->State()->impl == this)
            owner = rb;
    if (owner) {
        s.body = owner;
        owner->State()->colliders.push_back(c);
        if (c->node() != owner->node()) ++owner->State()->offNodeColliders;
        RequestRebuild(owner);
    } else {
        BuildStatic(c);
    }
    RewatchNode(c->node());
}

void PhysicsWorldImpl::AddJoint(Joint* joint) {
    joint->state_ = std::make_unique<JointState>();
    joint->state_->impl = this;
    joints.push_back(joint);
    breakableStale = true;
    jointsDirty = true;
}

void PhysicsWorldImpl::RemoveJoint(Joint* joint) {
    // The constraint holds a pointer to the feedback inside the state, so it goes before the
    // state.
    DropJoint(joint);
    std::erase(joints, joint);
    breakableStale = true;
    joint->state_.reset();
}

void PhysicsWorldImpl::RequestJointRebuild(Joint* joint) {
    if (JointState* s = joint->State()) {
        // The captured frames are left alone, so the rebuild reuses them unless `framesValid` is
        // cleared elsewhere.
        s->dirty = true;
        jointsDirty = true;
    }
}
