// Which objects meet: the layer matrix on the proxies, the pair rule for solid pairs, ignored
// collider pairs, and what a change of them must wake.
#include "engine/core/node.h"
#include "engine/physics/physics_private.h"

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
