// Contact and trigger callbacks. Touching collider pairs are found from the step's manifolds and
// compared with the previous step's; everything a callback needs is copied out before the first
// one runs, because a callback may move, disable or destroy anything.
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iterator>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/owner_scope.h"
#include "engine/core/world.h"
#include "engine/physics/physics_private.h"

namespace {
// Solid colliders closer than this count as touching (the common engine's contact offset).
constexpr float kContactOffset = 0.01f;

bool Before(const PhysicsWorldImpl::Touch& x, const PhysicsWorldImpl::Touch& y) {
    return x.keyA != y.keyA ? x.keyA < y.keyA : x.keyB < y.keyB;
}
bool SameKey(const PhysicsWorldImpl::Touch& x, const PhysicsWorldImpl::Touch& y) {
    return x.keyA == y.keyA && x.keyB == y.keyB;
}

// A lambda, not a function: std::sort inlines it only then.
constexpr auto TouchOrderBefore = [](const PhysicsWorldImpl::TouchOrder& x,
                                     const PhysicsWorldImpl::TouchOrder& y) {
    return x.keyA != y.keyA ? x.keyA < y.keyA : x.keyB != y.keyB ? x.keyB < y.keyB : x.index < y.index;
};

/// Puts a list that is mostly in order in order: the items out of step with their neighbours are
/// set aside, sorted on their own and merged back, so a few moved items cost little.
void SortMostlyOrdered(std::vector<PhysicsWorldImpl::TouchOrder>& list,
                       std::vector<PhysicsWorldImpl::TouchOrder>& aside,
                       std::vector<PhysicsWorldImpl::TouchOrder>& merged) {
    aside.clear();
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const bool afterKept = kept == 0 || !TouchOrderBefore(list[i], list[kept - 1]);
        const bool beforeNext = i + 1 == list.size() || !TouchOrderBefore(list[i + 1], list[i]);
        if (afterKept && beforeNext)
            list[kept++] = list[i];
        else
            aside.push_back(list[i]);
    }
    if (aside.empty()) return;
    list.resize(kept);
    std::sort(aside.begin(), aside.end(), TouchOrderBefore);
    merged.clear();
    std::merge(list.begin(), list.end(), aside.begin(), aside.end(), std::back_inserter(merged),
               TouchOrderBefore);
    list.swap(merged);
}

btVector3 VelocityOf(const Collider* c) {
    const ColliderState* s = c->State();
    if (!s || !s->body) return btVector3(0, 0, 0);
    const BodyState& b = *s->body->State();
    return b.preSolveVelocity;
}

/// The collider of a manifold side and its ObjectKey, which its shape carries.
Collider* ColliderAt(const btCollisionObject* o, int childIndex, uint64_t& key) {
    const btCollisionShape* shape = PhysicsWorldImpl::ShapeOf(o, childIndex);
    if (!shape || !shape->getUserPointer()) return nullptr;
    key = (static_cast<uint64_t>(static_cast<uint32_t>(shape->getUserIndex())) << 32) |
          static_cast<uint32_t>(shape->getUserIndex2());
    return static_cast<Collider*>(shape->getUserPointer());
}

/// The collider of a key taken in an earlier step, or null once it is gone.
Ref<Collider> IfAlive(Collider* c, uint64_t key) {
    return Object::IsAlive(static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key)) ? Ref<Collider>(c)
                                                                                         : Ref<Collider>();
}

bool Awake(const btCollisionObject* o) {
    return !o->isStaticObject() && o->isActive();
}

/// Simulated, on an active node that is not being destroyed.
bool Live(const Collider* c) {
    return c && c->State() && c->State()->impl && c->node()->ActiveInHierarchy() &&
           !c->node()->IsDestroying();
}

/// Whether a component of `node` overrides one of the `callbacks`.
bool Listens(const Node* node, uint32_t callbacks) {
    return (node->ComponentCallbacks() & callbacks) != 0;
}

/// Whether the collider's node or its body's node takes stay messages of that kind.
bool TakesStay(const Collider* c, bool trigger) {
    const uint32_t callbacks = trigger ? kCallsTriggerStay : kCallsCollisionStay;
    if (Listens(c->node(), callbacks)) return true;
    const Rigidbody* body = c->State() ? c->State()->body : nullptr;
    return body && body->node() != c->node() && Listens(body->node(), callbacks);
}

/// Whether the colliders of an awake touch take stay messages is a chain of loads (collider, its
/// state, its body): this starts them some touches ahead, a link at a time.
void PrefetchListeners(const std::vector<PhysicsWorldImpl::Touch>& touches, size_t i) {
    if (i + 8 < touches.size() && !touches[i + 8].asleep) {
        __builtin_prefetch(touches[i + 8].a);
        __builtin_prefetch(touches[i + 8].b);
    }
    if (i + 4 < touches.size() && !touches[i + 4].asleep) {
        __builtin_prefetch(touches[i + 4].a->State());
        __builtin_prefetch(touches[i + 4].b->State());
    }
    if (i + 2 < touches.size() && !touches[i + 2].asleep)
        for (const Collider* c : {touches[i + 2].a, touches[i + 2].b})
            if (const ColliderState* state = c->State(); state && state->body)
                __builtin_prefetch(state->body);
}

/// Calls every active component of `node` (that overrides one of `callbacks`, unless 0); stops as
/// soon as a call leaves the node or `other` gone.
template <class F>
void ForEachReceiver(const PhysicsWorldImpl& impl, Node* node, const Ref<Collider>& other, uint32_t callbacks,
                     F&& call) {
    Ref<Node> alive(node);
    for (size_t i = 0; i < node->Components().size(); ++i) {
        Component* c = node->Components()[i].get();
        if (callbacks && !(c->Callbacks() & callbacks)) continue;
        if (!c->IsActiveAndEnabled()) continue;
        uint64_t removals = impl.removals;
        OwnerScope scope(c);
        try {
            call(c);
        } catch (const std::exception& e) {
            Log::Exception(e.what());
        }
        if (impl.removals != removals && (!alive || !Live(other.Get()))) return;
    }
}
}  // namespace

void PhysicsWorldImpl::CollectEvents() {
    // Room for a crowded level's touching pairs at once: each list growing in play reaches the heap.
    if (touchOrder.capacity() == 0) {
        constexpr size_t kPairs = 4096;
        touches.reserve(kPairs);
        previousTouches.reserve(kPairs);
        sortedTouches.reserve(kPairs);
        touchOrder.reserve(kPairs);
        touchOrderAside.reserve(kPairs);
        touchOrderMerged.reserve(kPairs);
        touchOfManifold.reserve(8192);  // as many as the dispatcher keeps room for
    }
    touches.clear();
    int count = dispatcher.getNumManifolds();
    touchOfManifold.assign(static_cast<size_t>(count), 0);
    for (int i = 0; i < count; ++i) {
        // Manifolds lie apart in memory: start loading a few on, where their point counts and
        // first points are.
        if (i + 4 < count) {
            const btManifoldPoint& first = dispatcher.getManifoldByIndexInternal(i + 4)->getContactPoint(0);
            __builtin_prefetch(&first.m_distance1);
            // Its bodies and point count come right after its points.
            __builtin_prefetch(reinterpret_cast<const char*>(&first) +
                               sizeof(btManifoldPoint) * MANIFOLD_CACHE_SIZE);
        }
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
        float threshold = trigger ? 0.0f : kContactOffset;
        int touching = -1;
        for (int p = 0; p < points && touching < 0; ++p)
            if (m->getContactPoint(p).getDistance() <= threshold) touching = p;
        if (touching < 0) continue;
        const btManifoldPoint& pt = m->getContactPoint(touching);
        uint64_t k0 = 0, k1 = 0;
        Collider* c0 = ColliderAt(o0, pt.m_index0, k0);
        Collider* c1 = ColliderAt(o1, pt.m_index1, k1);
        if (!c0 || !c1) continue;
        touchOfManifold[static_cast<size_t>(i)] = static_cast<int32_t>(touches.size()) + 1;
        const auto index = static_cast<uint32_t>(i);
        // Nothing changes between two sleeping (or static) sides: no stay callbacks for them.
        const bool asleep = !Awake(o0) && !Awake(o1);
        if (k0 < k1)
            touches.push_back({k0, k1, c0, c1, trigger, asleep, m, false, index});
        else
            touches.push_back({k1, k0, c1, c0, trigger, asleep, m, true, index});
    }
    // Sorting small records and then placing the touches once moves far less than sorting them.
    // Manifolds keep their places from step to step (a released one's place takes the last), so
    // last step's order, by manifold, all but sorts this one's.
    size_t kept = 0;
    for (const TouchOrder& o : touchOrder) {
        if (o.index >= touchOfManifold.size()) continue;
        int32_t& t = touchOfManifold[o.index];
        if (t <= 0) continue;
        const Touch& touch = touches[static_cast<size_t>(t - 1)];
        touchOrder[kept++] = {touch.keyA, touch.keyB, o.index};
        t = -t;  // placed already
    }
    touchOrder.resize(kept);
    for (const Touch& touch : touches)
        if (touchOfManifold[touch.manifoldIndex] > 0)
            touchOrder.push_back({touch.keyA, touch.keyB, touch.manifoldIndex});
    SortMostlyOrdered(touchOrder, touchOrderAside, touchOrderMerged);
    sortedTouches.clear();
    for (const TouchOrder& o : touchOrder) {
        const int32_t t = touchOfManifold[o.index];
        sortedTouches.push_back(touches[static_cast<size_t>(std::abs(t) - 1)]);
    }
    touches.swap(sortedTouches);

    events.clear();
    eventContacts.clear();
    size_t i = 0, j = 0;
    while (i < touches.size() || j < previousTouches.size()) {
        PrefetchListeners(touches, i);
        bool fromNow =
            j == previousTouches.size() || (i < touches.size() && !Before(previousTouches[j], touches[i]));
        if (!fromNow) {
            const Touch& gone = previousTouches[j];
            // Nothing hears the exit of a collider that is gone.
            Ref<Collider> a = IfAlive(gone.a, gone.keyA), b = IfAlive(gone.b, gone.keyB);
            if (a && b) events.push_back({EventKind::Exit, gone.trigger, a, b, 0, 0, Vec3(0.0f), Vec3(0.0f)});
            while (j < previousTouches.size() && SameKey(previousTouches[j], gone)) ++j;
            continue;
        }
        const Touch& t = touches[i];
        size_t end = i;
        while (end < touches.size() && SameKey(touches[end], t)) ++end;
        bool stay = j < previousTouches.size() && SameKey(previousTouches[j], t);
        if (stay)
            while (j < previousTouches.size() && SameKey(previousTouches[j], t)) ++j;
        // Most touching pairs stay touching step after step and nobody takes their stay messages:
        // their contacts are not copied out at all.
        bool unheard = stay && (t.asleep || (!TakesStay(t.a, t.trigger) && !TakesStay(t.b, t.trigger)));
        if (!unheard) {
            Event e{stay ? EventKind::Stay : EventKind::Enter,   t.trigger, t.a,        t.b,
                    static_cast<uint32_t>(eventContacts.size()), 0,         Vec3(0.0f), Vec3(0.0f)};
            if (!t.trigger) {
                btVector3 impulse(0, 0, 0);
                for (size_t k = i; k < end; ++k) {
                    const btPersistentManifold* m = touches[k].manifold;
                    for (int p = 0; p < m->getNumContacts(); ++p) {
                        const btManifoldPoint& pt = m->getContactPoint(p);
                        if (pt.getDistance() > kContactOffset) continue;
                        // Bullet's normal points from body1 to body0; ours towards `a`.
                        btVector3 n = touches[k].swapped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
                        impulse += n * pt.m_appliedImpulse;
                        btVector3 point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
                        eventContacts.push_back({ToVec(point), ToVec(n), pt.getDistance(), t.a, t.b});
                    }
                }
                e.contactCount = static_cast<uint32_t>(eventContacts.size()) - e.contactBegin;
                e.impulse = ToVec(impulse);
                e.relativeVelocity = ToVec(VelocityOf(t.b) - VelocityOf(t.a));
            }
            events.push_back(e);
        }
        i = end;
    }
    previousTouches.swap(touches);
}

void PhysicsWorldImpl::DeliverEvents() {
    if (!breaks.empty()) {
        std::vector<Break> list;
        list.swap(breaks);
        for (const Break& b : list) {
            Joint* joint = b.joint.Get();
            if (!joint) continue;
            Node* node = joint->node();
            Ref<Node> alive(node);
            for (size_t i = 0; alive && i < node->Components().size(); ++i) {
                Component* c = node->Components()[i].get();
                if (!c->IsActiveAndEnabled()) continue;
                try {
                    c->OnJointBreak(b.force);
                } catch (const std::exception& e) {
                    Log::Exception(e.what());
                }
            }
            if (b.joint) world.Destroy(b.joint.Get());
        }
    }
    for (size_t k = 0; k < events.size(); ++k) {
        Deliver(events[k], true);
        Deliver(events[k], false);
    }
}

void PhysicsWorldImpl::Deliver(const Event& e, bool sideA) {
    const Ref<Collider>& selfRef = sideA ? e.a : e.b;
    const Ref<Collider>& otherRef = sideA ? e.b : e.a;
    Collider* self = selfRef.Get();
    if (!Live(self) || !Live(otherRef.Get())) return;
    Rigidbody* selfBody = self->AttachedRigidbody();
    Node* receivers[2] = {self->node(),
                          selfBody && selfBody->node() != self->node() ? selfBody->node() : nullptr};
    // Stay messages go only to the components that take them; most pairs have none.
    uint32_t callbacks = 0;
    if (e.kind == EventKind::Stay) {
        callbacks = e.trigger ? kCallsTriggerStay : kCallsCollisionStay;
        if (!Listens(receivers[0], callbacks) && !(receivers[1] && Listens(receivers[1], callbacks))) return;
    }
    if (e.trigger) {
        for (Node* n : receivers) {
            if (!n || !Live(selfRef.Get()) || !Live(otherRef.Get())) continue;
            ForEachReceiver(*this, n, otherRef, callbacks, [&](Component* c) {
                Collider& other = *otherRef.Get();
                if (e.kind == EventKind::Enter)
                    c->OnTriggerEnter(other);
                else if (e.kind == EventKind::Stay)
                    c->OnTriggerStay(other);
                else
                    c->OnTriggerExit(other);
            });
        }
        return;
    }
    Collider* other = otherRef.Get();
    Collision& col = scratch;
    col.collider = other;
    Rigidbody* otherBody = other->AttachedRigidbody();
    col.rigidbody = otherBody;
    col.node = otherBody ? otherBody->node() : other->node();
    col.contacts.resize(e.contactCount);
    float sign = sideA ? 1.0f : -1.0f;
    for (uint32_t i = 0; i < e.contactCount; ++i) {
        const ContactPoint& src = eventContacts[e.contactBegin + i];
        ContactPoint& dst = col.contacts[i];
        dst.point = src.point;
        dst.normal = src.normal * sign;
        dst.separation = src.separation;
        dst.thisCollider = selfRef;
        dst.otherCollider = otherRef;
    }
    col.relativeVelocity = e.relativeVelocity * sign;
    col.impulse = e.impulse * sign;
    for (Node* n : receivers) {
        if (!n || !Live(selfRef.Get()) || !Live(otherRef.Get())) continue;
        ForEachReceiver(*this, n, otherRef, callbacks, [&](Component* c) {
            if (e.kind == EventKind::Enter)
                c->OnCollisionEnter(col);
            else if (e.kind == EventKind::Stay)
                c->OnCollisionStay(col);
            else
                c->OnCollisionExit(col);
        });
    }
}
