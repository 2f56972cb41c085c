#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics_private.h"

namespace {
// Friction of every collider; the common engine's default material, combined by average.
constexpr float kFriction = 0.6f;

btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

// Compound children carry their own layers: Bullet filters whole objects, this filters the parts.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* c0 = static_cast<const Collider*>(s0->getUserPointer());
    auto* c1 = static_cast<const Collider*>(s1->getUserPointer());
    if (!c0 || !c1) return true;
    const ColliderState* a = c0->State();
    const ColliderState* b = c1->State();
    if (!a || !b || !a->impl) return true;
    if (!a->impl->LayersCollide(a->layer, b->layer)) return false;
    return a->impl->ignoredPairs.empty() || !a->impl->IsIgnored(c0, c1);
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    PhysicsWorldImpl* impl = static_cast<PhysicsDispatcher&>(dispatcher).impl;
    if (!impl->ignoredPairs.empty()) {
        auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        Collider* c0 = PhysicsWorldImpl::ColliderOf(o0, -1);
        Collider* c1 = PhysicsWorldImpl::ColliderOf(o1, -1);
        if (c0 && c1 && impl->IsIgnored(c0, c1)) return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Identifies the objects of our world: the body itself (1), a body's trigger (2), static (0).
constexpr int kBodyObject = 1;
constexpr int kBodyTrigger = 2;

float SafeDiv(float a, float b) {
    return std::fabs(b) > 1e-12f ? a / b : a;
}

btMatrix3x3 Basis(Vec3 primary, Vec3 secondary) {
    Vec3 x = Math::Normalized(primary);
    if (Math::SqrLength(x) < 0.5f) x = Vec3(1, 0, 0);
    Vec3 y = secondary - x * Math::Dot(secondary, x);
    y = Math::Normalized(y);
    if (Math::SqrLength(y) < 0.5f) {
        Vec3 other = std::fabs(x.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
        y = Math::Normalized(other - x * Math::Dot(other, x));
    }
    Vec3 z = Math::Cross(x, y);
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}
}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    void* body0 = o0->getUserPointer();
    void* body1 = o1->getUserPointer();
    if (!body0 && !body1) return false;  // static against static
    if (body0 == body1) return false;    // parts of one body
    if (o0->hasContactResponse() && o1->hasContactResponse()) {
        // Solid pairs need a dynamic body; kinematic and static ones only meet through triggers.
        // A body frozen on every axis still meets kinematic movers (a hand catches it), but
        // neither statics nor other frozen bodies: nothing could move either side.
        bool dynamic0 = o0->getUserIndex() == kBodyObject && !o0->isStaticOrKinematicObject();
        bool dynamic1 = o1->getUserIndex() == kBodyObject && !o1->isStaticOrKinematicObject();
        if (!dynamic0 && !dynamic1) {
            auto mover = [](const btCollisionObject* o, void* body) {
                return o->getUserIndex() == kBodyObject && o->isKinematicObject() &&
                       static_cast<const Rigidbody*>(body)->IsKinematic();
            };
            auto frozen = [](const btCollisionObject* o, void* body) {
                return o->getUserIndex() == kBodyObject && o->isKinematicObject() &&
                       !static_cast<const Rigidbody*>(body)->IsKinematic();
            };
            return (frozen(o0, body0) && mover(o1, body1)) || (frozen(o1, body1) && mover(o0, body0));
        }
    }
    return true;
}

btTransform NodePose(const Node& node) {
    return btTransform(ToBt(node.Rotation()), ToBt(node.Position()));
}

// PhysicsWorld ------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<PhysicsWorldImpl>(world)) {
    world.Subscribe(WorldPhase::PhysicsStep, this);
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnPhase(WorldPhase phase) {
    if (phase == WorldPhase::PhysicsStep) Step(Time::FixedDeltaTime());
}

void PhysicsWorld::Step(float dt) {
    impl_->Step(dt);
}
Vec3 PhysicsWorld::Gravity() const {
    return impl_->gravity;
}
void PhysicsWorld::SetGravity(Vec3 gravity) {
    impl_->gravity = gravity;
    // A sleeping body would not notice the change.
    for (Rigidbody* rb : impl_->bodies)
        if (rb->UseGravity() && rb->State()->inWorld) rb->State()->rb->activate(true);
}
int PhysicsWorld::SolverIterations() const {
    return impl_->solverIterations;
}
void PhysicsWorld::SetSolverIterations(int iterations) {
    impl_->solverIterations = std::max(1, iterations);
}
void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    auto set = [this, ignore](int a, int b) {
        uint32_t& row = impl_->layerRows[static_cast<size_t>(a)];
        row = ignore ? row & ~(1u << b) : row | (1u << b);
    };
    set(layer1, layer2);
    set(layer2, layer1);
    impl_->layerRowsChanged = true;
}
uint32_t PhysicsWorld::LayerCollisionMask(int layer) const {
    return impl_->layerRows[static_cast<size_t>(layer)];
}
void PhysicsWorld::ResetLayerCollisionMatrix() {
    impl_->layerRows = PhysicsWorldImpl::AllLayersCollide();
    impl_->layerRowsChanged = true;
}

// Impl --------------------------------------------------------------------------------------------

PhysicsWorldImpl::PhysicsWorldImpl(World& w)
    : world(w), dispatcher(&config, this), dynamics(&dispatcher, &broadphase, &solver, &config) {
    dynamics.setGravity(btVector3(0, 0, 0));  // gravity is integrated with the drag, see Integrate
    dynamics.setForceUpdateAllAabbs(false);   // static objects update their box when moved
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
    dispatcher.setNearCallback(&NearCallback);
    // Bullet's hooks are process-wide and the same for every world: set them once.
    static const bool hooked = [] {
        gCompoundChildShapePairCallback = &ChildPairAllowed;
        gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
        gCalculateCombinedFrictionCallback = &AverageFriction;
        gCalculateCombinedRestitutionCallback = &AverageRestitution;
        return true;
    }();
    (void)hooked;
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    // Components have all left by now (nodes die before systems); this only guards against leaks.
    for (Joint* j : joints) DropJoint(j);
    for (Rigidbody* rb : bodies) RemoveBodyFromWorld(rb);
    for (Collider* c : colliders)
        if (c->State() && c->State()->object) dynamics.removeCollisionObject(c->State()->object.get());
}

PhysicsWorldImpl* PhysicsWorldImpl::Of(World& world) {
    return &world.System<PhysicsWorld>().Impl();
}

PhysicsWorldImpl* PhysicsWorldImpl::Current() {
    World* w = World::Current();
    return w ? Of(*w) : nullptr;
}

Collider* PhysicsWorldImpl::ColliderOf(const btCollisionObject* object, int childIndex) {
    const btCollisionShape* shape = object->getCollisionShape();
    if (!shape) return nullptr;
    if (shape->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
        shape = compound->getChildShape(childIndex);
    }
    return static_cast<Collider*>(shape->getUserPointer());
}

PhysicsWorldImpl::PairKey PhysicsWorldImpl::KeyOf(const Collider* a, const Collider* b) {
    uint64_t ka = ObjectKey(a), kb = ObjectKey(b);
    return ka < kb ? PairKey{ka, kb} : PairKey{kb, ka};
}

bool PhysicsWorldImpl::IsIgnored(const Collider* a, const Collider* b) const {
    return ignoredPairs.count(KeyOf(a, b)) != 0;
}

bool PhysicsWorldImpl::LayersCollide(int a, int b) const {
    return (layerRows[static_cast<size_t>(a)] >> b) & 1u;
}

uint32_t PhysicsWorldImpl::MaskOf(uint32_t group) const {
    uint32_t mask = 0;
    for (int l = 0; l < 32; ++l)
        if (group & (1u << l)) mask |= layerRows[static_cast<size_t>(l)];
    return mask;
}

void PhysicsWorldImpl::WakeTouching(const btCollisionObject* object) {
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* other = m->getBody0() == object   ? m->getBody1()
                                         : m->getBody1() == object ? m->getBody0()
                                                                   : nullptr;
        if (other && !other->isStaticOrKinematicObject())
            const_cast<btCollisionObject*>(other)->activate(true);
    }
}

void PhysicsWorldImpl::UpdateFilter(btCollisionObject* object, uint32_t group) {
    btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    if (!proxy) return;
    WakeTouching(object);
    object->activate(true);
    proxy->m_collisionFilterGroup = static_cast<int>(group);
    proxy->m_collisionFilterMask = static_cast<int>(MaskOf(group));
    // Drop the proxy's pairs, then have the tree collide it again so the pair filter sees the new
    // layer; unlike re-creating the proxy this allocates nothing.
    broadphase.getOverlappingPairCache()->removeOverlappingPairsContainingProxy(proxy, &dispatcher);
    broadphase.setAabbForceUpdate(proxy, proxy->m_aabbMin, proxy->m_aabbMax, &dispatcher);
}

static uint32_t SolidGroup(const BodyState& s) {
    uint32_t group = 0;
    for (Collider* c : s.colliders)
        if (!c->IsTrigger()) group |= 1u << c->State()->layer;
    return group;
}

void PhysicsWorldImpl::RefreshAllFilters() {
    for (Rigidbody* rb : bodies) {
        BodyState& s = *rb->State();
        if (!s.inWorld) continue;
        UpdateFilter(s.rb.get(), SolidGroup(s));
    }
    for (Collider* c : colliders)
        if (ColliderState* s = c->State(); s->object && s->object->getBroadphaseHandle())
            UpdateFilter(s->object.get(), 1u << s->layer);
}

void PhysicsWorldImpl::OnColliderLayerChanged(Collider* c) {
    ColliderState& s = *c->State();
    s.layer = c->node()->Layer();
    if (s.object) {
        UpdateFilter(s.object.get(), 1u << s.layer);
    } else if (s.body && s.body->State()->inWorld) {
        BodyState& b = *s.body->State();
        UpdateFilter(b.rb.get(), SolidGroup(b));
    }
}

void PhysicsWorldImpl::SetIgnore(Collider* a, Collider* b, bool ignore) {
    if (ignore)
        ignoredPairs.insert(KeyOf(a, b));
    else
        ignoredPairs.erase(KeyOf(a, b));
    // Contacts already found would keep acting until their pair is rebuilt.
    btCollisionObject* objects[2];
    int n = 0;
    for (Collider* c : {a, b}) {
        ColliderState& s = *c->State();
        btCollisionObject* o = s.object ? s.object.get() : (s.body ? s.body->State()->rb.get() : nullptr);
        if (!o || !o->getBroadphaseHandle()) continue;
        WakeTouching(o);
        if (!o->isStaticOrKinematicObject()) o->activate(true);
        objects[n++] = o;
    }
    for (int i = 0; i < n; ++i)
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(objects[i]->getBroadphaseHandle(),
                                                                  &dispatcher);
}

// Registration ------------------------------------------------------------------------------------

void PhysicsWorldImpl::AddBody(Rigidbody* body) {
    body->state_ = std::make_unique<BodyState>();
    BodyState& s = *body->state_;
    s.impl = this;
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &emptyShape);
    s.rb = std::make_unique<btRigidBody>(info);
    s.rb->setUserPointer(body);
    s.rb->setUserIndex(kBodyObject);
    s.rb->setFlags(0);  // no gyroscopic term: the common engine has none
    s.rb->setLinearVelocity(ToBt(body->velocity_));
    s.rb->setAngularVelocity(ToBt(body->angularVelocity_));
    bodies.push_back(body);
    bodiesSorted = false;
    rebuilds.push_back(body);
    // Colliders below may now belong to this body.
    std::vector<Collider*> below;
    body->node()->GetComponentsInChildren(below);
    for (Collider* c : below)
        if (c->State() && c->State()->impl == this) Rehome(c);
}

void PhysicsWorldImpl::RemoveBody(Rigidbody* body) {
    ++removals;
    BodyState& s = *body->state_;
    body->velocity_ = ToVec(s.rb->getLinearVelocity());
    body->angularVelocity_ = ToVec(s.rb->getAngularVelocity());
    for (Joint* j : joints)
        if (j->ConnectedBody() == body || j->node()->GetComponent<Rigidbody>() == body) {
            DropJoint(j);
            j->State()->dirty = true;
        }
    RemoveBodyFromWorld(body);
    for (Collider* c : s.colliders) {
        ColliderState& cs = *c->State();
        cs.body = nullptr;
        cs.shape.reset();
        if (cs.object) cs.object.reset();  // already out of the world
        Rehome(c);
    }
    std::erase(bodies, body);
    std::erase(rebuilds, body);
    body->state_.reset();
}

void PhysicsWorldImpl::RemoveBodyFromWorld(Rigidbody* body) {
    BodyState& s = *body->State();
    if (!s.inWorld) return;
    DropJointsOf(body);
    WakeTouching(s.rb.get());
    dynamics.removeRigidBody(s.rb.get());
    for (Collider* c : s.colliders)
        if (ColliderState* cs = c->State(); cs->object) dynamics.removeCollisionObject(cs->object.get());
    s.inWorld = false;
}

void PhysicsWorldImpl::RequestRebuild(Rigidbody* body) {
    BodyState* s = body->State();
    if (!s || s->impl != this) return;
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
    std::erase(homeless, c);
    ColliderState& s = *c->State();
    s.homeless = false;
    s.impl = nullptr;
    // As in the common engine, ignore pairs do not outlive a disabled collider.
    std::erase_if(ignoredPairs, [k = ObjectKey(c)](const PairKey& p) { return p.a == k || p.b == k; });
}

void PhysicsWorldImpl::Rehome(Collider* c) {
    ColliderState& s = *c->State();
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
        if (b.compound) b.compound->removeChildShape(s.shape.get());
        if (b.rb->getCollisionShape() == s.shape.get()) b.rb->setCollisionShape(&emptyShape);
        RequestRebuild(body);
        s.body = nullptr;
    }
    if (s.object) {
        if (s.object->getBroadphaseHandle()) {
            WakeTouching(s.object.get());
            dynamics.removeCollisionObject(s.object.get());
        }
        s.object.reset();
    }
    s.shape.reset();
}

void PhysicsWorldImpl::Attach(Collider* c) {
    ColliderState& s = *c->State();
    s.homeless = false;
    Detach(c);
    s.layer = c->node()->Layer();
    Rigidbody* owner = nullptr;
    for (Node* n = c->node(); n && !owner; n = n->Parent())
        if (Rigidbody* rb = n->GetComponent<Rigidbody>(); rb && rb->State() && rb->State()->impl == this)
            owner = rb;
    if (owner) {
        s.body = owner;
        owner->State()->colliders.push_back(c);
        RequestRebuild(owner);
    } else {
        BuildStatic(c);
    }
}

void PhysicsWorldImpl::AddJoint(Joint* joint) {
    joint->state_ = std::make_unique<JointState>();
    joint->state_->impl = this;
    joints.push_back(joint);
}

void PhysicsWorldImpl::RemoveJoint(Joint* joint) {
    DropJoint(joint);
    std::erase(joints, joint);
    joint->state_.reset();
}

void PhysicsWorldImpl::RequestJointRebuild(Joint* joint) {
    if (JointState* s = joint->State()) s->dirty = true;
}

// Shapes and bodies -------------------------------------------------------------------------------

void PhysicsWorldImpl::BuildShape(Collider* c) {
    ColliderState& s = *c->State();
    ColliderShape d = c->Shape();
    Vec3 sc = glm::abs(c->node()->LossyScale());
    s.scale = sc;
    constexpr float kMin = 1e-4f;
    switch (d.kind) {
        case ColliderShape::Kind::Box: {
            Vec3 half = glm::max(glm::abs(d.size) * sc * 0.5f, Vec3(kMin));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // The margin sits inside a box; thin boxes need a thinner one.
            box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
            s.volume = 8.0f * half.x * half.y * half.z;
            s.shape = std::move(box);
            break;
        }
        case ColliderShape::Kind::Sphere: {
            float r = std::max(kMin, std::fabs(d.radius) * std::max({sc.x, sc.y, sc.z}));
            s.shape = std::make_unique<btSphereShape>(r);
            s.volume = 4.0f / 3.0f * Math::Pi * r * r * r;
            break;
        }
        case ColliderShape::Kind::Capsule: {
            int axis = std::clamp(d.direction, 0, 2);
            float radialScale = std::max(sc[(axis + 1) % 3], sc[(axis + 2) % 3]);
            float r = std::max(kMin, std::fabs(d.radius) * radialScale);
            float cylinder = std::max(0.0f, std::fabs(d.height) * sc[axis] - 2.0f * r);
            if (axis == 0)
                s.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (axis == 1)
                s.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            else
                s.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            s.volume = Math::Pi * r * r * cylinder + 4.0f / 3.0f * Math::Pi * r * r * r;
            break;
        }
        case ColliderShape::Kind::Convex: {
            auto hull = std::make_unique<btConvexHullShape>();
            Vec3 lo(0.0f), hi(0.0f);
            bool first = true;
            if (d.points)
                for (Vec3 p : *d.points) {
                    Vec3 q = p * sc;
                    hull->addPoint(ToBt(q), false);
                    lo = first ? q : glm::min(lo, q);
                    hi = first ? q : glm::max(hi, q);
                    first = false;
                }
            if (first) {
                Log::Warning("MeshCollider on \"{}\" has no points; it is a tiny sphere", c->node()->Name());
                hull->addPoint(btVector3(0, 0, 0), false);
            }
            // A hull's margin grows it outwards: keep it small so objects rest on their faces.
            hull->setMargin(0.01f);
            hull->recalcLocalAabb();
            Vec3 e = glm::max(hi - lo, Vec3(kMin));
            s.volume = e.x * e.y * e.z;
            s.shape = std::move(hull);
            break;
        }
    }
    s.shape->setUserPointer(c);
}

static btTransform CenterOffset(const Collider& c) {
    Vec3 center = c.Shape().center * c.node()->LossyScale();
    return btTransform(btQuaternion::getIdentity(), ToBt(center));
}

void PhysicsWorldImpl::BuildStatic(Collider* c) {
    ColliderState& s = *c->State();
    BuildShape(c);
    s.local = CenterOffset(*c);
    s.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *s.object;
    o.setCollisionShape(s.shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c->IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setUserPointer(nullptr);
    o.setUserIndex(0);
    o.setFriction(kFriction);
    o.setWorldTransform(NodePose(*c->node()) * s.local);
    // Static objects sleep, so that sleeping bodies resting on them are not tested every step.
    o.setActivationState(ISLAND_SLEEPING);
    uint32_t group = 1u << s.layer;
    dynamics.addCollisionObject(&o, static_cast<int>(group), static_cast<int>(MaskOf(group)));
}

void PhysicsWorldImpl::RebuildBody(Rigidbody* body) {
    BodyState& s = *body->State();
    s.rebuild = false;
    Node* node = body->node();
    btTransform pose =
        s.inWorld && !node->HasChanged() ? s.rb->getWorldTransform() * s.com.inverse() : NodePose(*node);
    RemoveBodyFromWorld(body);
    btRigidBody& rb = *s.rb;
    rb.setCollisionShape(&emptyShape);
    s.compound.reset();

    // Shapes and their poses in the body node's frame.
    btTransform nodeInv = NodePose(*node).inverse();
    std::vector<Collider*> solids;
    for (Collider* c : s.colliders) {
        ColliderState& cs = *c->State();
        BuildShape(c);
        cs.layer = c->node()->Layer();
        cs.local = nodeInv * NodePose(*c->node()) * CenterOffset(*c);
        if (!c->IsTrigger()) solids.push_back(c);
    }

    // Centre of mass and inertia, per unit mass, with the mass spread by volume.
    Vec3 scale = node->LossyScale();
    bool automatic = body->automaticCenterOfMass_;
    if (solids.empty()) {
        s.com = btTransform::getIdentity();
        if (!automatic) s.com.setOrigin(ToBt(body->centerOfMass_ * scale));
        s.inertiaPerMass = btVector3(0.1f, 0.1f, 0.1f);
    } else if (solids.size() == 1 && automatic) {
        ColliderState& cs = *solids[0]->State();
        s.com = cs.local;
        cs.shape->calculateLocalInertia(1.0f, s.inertiaPerMass);
    } else {
        float total = 0;
        for (Collider* c : solids) total += c->State()->volume;
        total = std::max(total, 1e-9f);
        btVector3 center(0, 0, 0);
        for (Collider* c : solids) center += c->State()->local.getOrigin() * (c->State()->volume / total);
        if (!automatic) center = ToBt(body->centerOfMass_ * scale);
        btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
        for (Collider* c : solids) {
            ColliderState& cs = *c->State();
            float m = cs.volume / total;
            btVector3 diag;
            cs.shape->calculateLocalInertia(m, diag);
            btMatrix3x3 r = cs.local.getBasis();
            btMatrix3x3 local = r.scaled(diag) * r.transpose();
            btVector3 d = cs.local.getOrigin() - center;
            btMatrix3x3 shift(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(),
                              d.dot(d) - d.y() * d.y(), -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(),
                              d.dot(d) - d.z() * d.z());
            for (int i = 0; i < 3; ++i) tensor[i] += local[i] + shift[i] * m;
        }
        btMatrix3x3 principal;
        tensor.diagonalize(principal, 1e-6f, 32);
        s.com = btTransform(principal, center);
        s.inertiaPerMass = btVector3(tensor[0][0], tensor[1][1], tensor[2][2]);
    }

    s.comInverse = s.com.inverse();

    // The Bullet shape.
    if (solids.size() == 1 && automatic) {
        rb.setCollisionShape(solids[0]->State()->shape.get());
    } else if (!solids.empty()) {
        s.compound = std::make_unique<btCompoundShape>(solids.size() > 4, static_cast<int>(solids.size()));
        btTransform comInv = s.com.inverse();
        for (Collider* c : solids)
            s.compound->addChildShape(comInv * c->State()->local, c->State()->shape.get());
        rb.setCollisionShape(s.compound.get());
    }

    // Mass 0 makes Bullet flag the body static; a kinematic body must not be.
    bool kinematic = body->KinematicInBullet();
    if (kinematic)
        rb.setMassProps(0, btVector3(0, 0, 0));
    else
        rb.setMassProps(body->mass_, s.inertiaPerMass * body->mass_);
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (solids.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rb.setCollisionFlags(flags);
    rb.setCenterOfMassTransform(pose * s.com);
    rb.setInterpolationWorldTransform(rb.getWorldTransform());
    rb.setFriction(kFriction);
    rb.setDamping(0, 0);
    ApplySleepThreshold(*body);
    body->SetConstraints(body->constraints_);
    body->SetCollisionDetectionMode(body->collisionDetectionMode_);
    if (kinematic) {
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb.forceActivationState(ACTIVE_TAG);
        rb.setDeactivationTime(0);
    }
    uint32_t group = SolidGroup(s);
    dynamics.addRigidBody(&rb, static_cast<int>(group), static_cast<int>(MaskOf(group)));
    s.inWorld = true;

    // Triggers of a body are objects of their own that follow it.
    s.hasTriggers = false;
    for (Collider* c : s.colliders) {
        if (!c->IsTrigger()) continue;
        s.hasTriggers = true;
        ColliderState& cs = *c->State();
        cs.object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *cs.object;
        o.setCollisionShape(cs.shape.get());
        o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                            btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o.setUserPointer(body);
        o.setUserIndex(kBodyTrigger);
        o.forceActivationState(DISABLE_DEACTIVATION);
        o.setWorldTransform(pose * cs.local);
        uint32_t g = 1u << cs.layer;
        dynamics.addCollisionObject(&o, static_cast<int>(g), static_cast<int>(MaskOf(g)));
    }
    for (Joint* j : joints)
        if (j->ConnectedBody() == body || j->node()->GetComponent<Rigidbody>() == body)
            j->State()->dirty = true;
}

void PhysicsWorldImpl::ApplySleepThreshold(Rigidbody& body) {
    BodyState& s = *body.State();
    // The threshold is kinetic energy per unit mass, E = v^2 / 2 + w.(I/m)w / 2: Bullet's speed
    // limits are the speeds that alone carry that energy.
    const float energy = 2.0f * body.sleepThreshold_;
    const float inertia = std::max(1e-6f, (s.inertiaPerMass.x() + s.inertiaPerMass.y() + s.inertiaPerMass.z()) / 3);
    s.rb->setSleepingThresholds(std::sqrt(energy), std::sqrt(energy / inertia));
}

// Joints ------------------------------------------------------------------------------------------

void PhysicsWorldImpl::DropJoint(Joint* joint) {
    JointState& s = *joint->State();
    if (!s.constraint) return;
    dynamics.removeConstraint(s.constraint.get());
    s.constraint.reset();
}

void PhysicsWorldImpl::DropJointsOf(Rigidbody* body) {
    btRigidBody* rb = body->State()->rb.get();
    for (Joint* j : joints) {
        JointState& s = *j->State();
        if (s.constraint && (&s.constraint->getRigidBodyA() == rb || &s.constraint->getRigidBodyB() == rb)) {
            DropJoint(j);
            s.dirty = true;
        }
    }
}

static btTransform BodyNodePose(const BodyState& s) {
    return s.rb->getWorldTransform() * s.com.inverse();
}

void PhysicsWorldImpl::BuildJoint(Joint* joint) {
    JointState& s = *joint->State();
    s.dirty = false;
    DropJoint(joint);
    if (s.broken) return;
    Rigidbody* self = joint->node()->GetComponent<Rigidbody>();
    if (!self) {
        Log::Warning("Joint on \"{}\" has no Rigidbody on its node; it does nothing", joint->node()->Name());
        return;
    }
    BodyState* selfState = self->State();
    if (!selfState || selfState->impl != this || !selfState->inWorld) return;  // built when the body is
    Rigidbody* other = joint->connectedBody_.Get();
    BodyState* otherState = other ? other->State() : nullptr;
    if (other && (!otherState || otherState->impl != this || !otherState->inWorld)) return;
    if (other == self) {
        Log::Warning("Joint on \"{}\" is connected to its own body; it does nothing", joint->node()->Name());
        return;
    }

    if (!s.framesValid) {
        btTransform selfPose = BodyNodePose(*selfState);
        Vec3 selfScale = self->node()->LossyScale();
        s.frameThis =
            btTransform(Basis(joint->axis_, joint->FrameSecondaryAxis()), ToBt(joint->anchor_ * selfScale));
        btTransform worldFrame = selfPose * s.frameThis;
        if (other) {
            Vec3 otherScale = other->node()->LossyScale();
            s.frameOther = BodyNodePose(*otherState).inverse() * worldFrame;
            if (joint->autoConfigureConnectedAnchor_) {
                Vec3 o = ToVec(s.frameOther.getOrigin());
                joint->connectedAnchor_ = {SafeDiv(o.x, otherScale.x), SafeDiv(o.y, otherScale.y),
                                           SafeDiv(o.z, otherScale.z)};
            } else {
                s.frameOther.setOrigin(ToBt(joint->connectedAnchor_ * otherScale));
            }
        } else {
            s.frameOther = worldFrame;
            if (joint->autoConfigureConnectedAnchor_)
                joint->connectedAnchor_ = ToVec(worldFrame.getOrigin());
            else
                s.frameOther.setOrigin(ToBt(joint->connectedAnchor_));
        }
        s.framesValid = true;
    }

    JointBuild build{other ? otherState->rb.get() : &btTypedConstraint::getFixedBody(), selfState->rb.get(),
                     other ? otherState->com.inverse() * s.frameOther : s.frameOther,
                     selfState->com.inverse() * s.frameThis, nullptr};
    joint->Build(build);
    if (!build.constraint) return;
    s.constraint = std::move(build.constraint);
    s.feedback = btJointFeedback();
    s.constraint->setJointFeedback(&s.feedback);
    int iterations = self->solverIterations_ + self->solverVelocityIterations_;
    if (other) iterations = std::max(iterations, other->solverIterations_ + other->solverVelocityIterations_);
    if (iterations > solverIterations) s.constraint->setOverrideNumSolverIterations(iterations);
    dynamics.addConstraint(s.constraint.get(), !joint->enableCollision_);
    if (!joint->enableCollision_)
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(selfState->rb->getBroadphaseHandle(),
                                                                  &dispatcher);
    selfState->rb->activate(true);
    if (other) otherState->rb->activate(true);
}

// Flush -------------------------------------------------------------------------------------------

void PhysicsWorldImpl::Flush() {
    if (layerRowsChanged) {
        layerRowsChanged = false;
        RefreshAllFilters();
    }
    while (!homeless.empty()) {
        std::vector<Collider*> list;
        list.swap(homeless);
        for (Collider* c : list)
            if (c->State() && c->State()->homeless) Attach(c);
    }
    for (size_t i = 0; i < rebuilds.size(); ++i)
        if (BodyState* s = rebuilds[i]->State(); s && s->rebuild) RebuildBody(rebuilds[i]);
    rebuilds.clear();
    for (Joint* j : joints)
        if (j->State()->dirty) BuildJoint(j);
}
