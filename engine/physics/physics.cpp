/*
 * Answers ray, sphere-sweep and overlap queries against the current world, and forwards gravity
 * and collision-ignore settings to it. A query first gets the world with pending changes applied,
 * then fills that world's scratch lists through a Bullet callback, and the public methods copy the
 * result out. Filtering has two stages: whole Bullet objects by group, then the single collider
 * that was hit. Nearest-hit queries gather candidate boxes and test them in order, while the "all"
 * queries use Bullet's own world tests. The scratch lists are shared, so their contents last only
 * until the next query.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/physics/physics_private.h"
#include "engine/physics/physics_world.h"

namespace {
// Shared by every world in the process, so the choice outlives a change of world.
struct Settings {
    bool queriesHitTriggers = true;
};
// A local static is made on first use, so code running during static initialisation can call this
// too.
Settings& Project() {
    static Settings settings;
    return settings;
}

// Layers are used as shift counts on 32-bit masks, and shifting by 32 or more, or by a negative
// count, is undefined.
bool ValidLayer(int layer, const char* what) {
    if (layer >= 0 && layer < 32) return true;
    Log::Error("{}: layer {} is outside 0-31", what, layer);
    return false;
}

bool HitTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && Project().queriesHitTriggers);
}

// The layer and trigger test shared by every query. The broadphase groups are the union of an
// object's collider layers, so the collider itself is tested again once it is known.
struct QueryFilter {
    // One bit per layer: a mask of 0x8 accepts layer 3 alone.
    uint32_t mask;
    bool triggers;
    /// Set: only this collider counts, whatever its layer or trigger flag.
    const Collider* only = nullptr;
    // First stage, which can only rule out whole objects. A body with colliders on layers 3 and 8
    // has group 0x108 and passes a mask of 0x8; a hit on its layer 8 collider is then refused by
    // Accepts.
    bool Object(const btBroadphaseProxy* proxy) const {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (only) return o == OwnObject(*only);
        if (!(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask)) return false;
        // Objects without contact response are the triggers.
        return triggers || o->hasContactResponse();
    }
    // Second stage, run on each reported hit. A hit that maps to no collider arrives as null and
    // is refused, so MakeHit can rely on a real collider.
    bool Accepts(const Collider* c) const {
        if (only) return c == only;
        return c && ((mask >> c->State()->layer) & 1u);
    }
    /// The Bullet object holding `c`: its own (static or a body's trigger) or its body's.
    static const btCollisionObject* OwnObject(const Collider& c) {
        const ColliderState* s = c.State();
        // The collider's own object goes first, since a trigger on a body has one besides the
        // body's. Null means neither exists yet; the collider must have a state.
        if (s->object) return s->object.get();
        return s->body && s->body->State() ? s->body->State()->rb.get() : nullptr;
    }
};

RaycastHit MakeHit(Collider* c, btVector3 point, btVector3 normal, float distance) {
    RaycastHit hit;
    hit.point = ToVec(point);
    hit.normal = Math::Normalized(ToVec(normal));
    hit.distance = distance;
    hit.collider = c;
    Rigidbody* rb = c->AttachedRigidbody();
    hit.rigidbody = rb;
    // For a collider on a body, the hit names the body's node, which may be a parent of the
    // collider's node; hit.collider still leads to the exact one.
    hit.node = rb ? rb->node() : c->node();
    return hit;
}

// In a compound shape Bullet passes the child's number in m_triangleIndex. A plain shape comes
// without this info, and -1 stands for "no child".
int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) {
    return info ? info->m_triangleIndex : -1;
}

/// Collects every accepted hit of a ray (closestOnly: only the nearest).
struct RayCollector final : btCollisionWorld::RayResultCallback {
    RayCollector(QueryFilter f, btVector3 from, btVector3 to, std::vector<RaycastHit>& out, bool closestOnly)
        : filter(f), from(from), to(to), hits(out), closest(closestOnly) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Object(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = PhysicsWorldImpl::ColliderOf(r.m_collisionObject, ChildIndex(r.m_localShapeInfo));
        // Returning the fraction unchanged leaves the ray at its present length, so a refused
        // collider does not hide an accepted one behind it.
        if (!filter.Accepts(c)) return m_closestHitFraction;
        // Bullet says whether the normal is already in world space; if not, only the object's
        // rotation is applied, as a direction has no position.
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Bullet reports hits as a fraction of the ray: on a ray of 20 units, 0.25 is a distance
        // of 5.
        float length = (to - from).length();
        RaycastHit hit = MakeHit(c, from.lerp(to, r.m_hitFraction), normal, r.m_hitFraction * length);
        m_collisionObject = r.m_collisionObject;
        // Bullet reports only hits nearer than m_closestHitFraction, so in this mode each new hit
        // replaces the last. Otherwise the fraction stays at 1 and hits over the full length are
        // collected, in no set order.
        if (closest) {
            hits.assign(1, hit);
            m_closestHitFraction = r.m_hitFraction;
        } else {
            hits.push_back(hit);
        }
        return m_closestHitFraction;
    }
    QueryFilter filter;
    btVector3 from, to;
    // The caller's list, held by reference; it must outlive the cast.
    std::vector<RaycastHit>& hits;
    bool closest;
};

struct SweepCollector final : btCollisionWorld::ConvexResultCallback {
    SweepCollector(QueryFilter f, float length, std::vector<RaycastHit>& out, bool closestOnly)
        : filter(f), length(length), hits(out), closest(closestOnly) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Object(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Collider* c = PhysicsWorldImpl::ColliderOf(r.m_hitCollisionObject, ChildIndex(r.m_localShapeInfo));
        if (!filter.Accepts(c)) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Despite its name, m_hitPointLocal holds a world position in Bullet's sweep results, so
        // it is used without a transform. The distance is how far the sphere's centre travelled,
        // not how far away the point is.
        RaycastHit hit = MakeHit(c, r.m_hitPointLocal, normal, r.m_hitFraction * length);
        if (closest) {
            hits.assign(1, hit);
            m_closestHitFraction = r.m_hitFraction;
        } else {
            hits.push_back(hit);
        }
        return m_closestHitFraction;
    }
    QueryFilter filter;
    float length;
    std::vector<RaycastHit>& hits;
    bool closest;
};

struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    OverlapCollector(QueryFilter f, const btCollisionObject* probe, std::vector<Collider*>& out)
        : filter(f), probe(probe), found(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Object(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports near misses a little apart; only touching counts.
        if (cp.getDistance() > 0) return 0;
        // Bullet may pass the probe as either side of the pair. The other side is the object
        // found, and the child index has to come from that same side.
        bool first = w0->getCollisionObject() == probe;
        const btCollisionObject* o = first ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = PhysicsWorldImpl::ColliderOf(o, first ? index1 : index0);
        // One pair can report several contact points, and a body several colliders, so a collider
        // is added only the first time.
        if (filter.Accepts(c) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
    QueryFilter filter;
    const btCollisionObject* probe;
    std::vector<Collider*>& found;
};

/// Ready to query: pending changes applied; null without a world.
PhysicsWorldImpl* QueryWorld() {
    PhysicsWorldImpl* impl = PhysicsWorldImpl::Current();
    if (impl) impl->Flush();
    return impl;
}

/// An unlimited distance stops just past the farthest corner of everything in the world, which
/// keeps the ray short enough for float precision.
float Reach(PhysicsWorldImpl& impl, Vec3 origin, float maxDistance) {
    btVector3 lo, hi;
    impl.broadphase.getBroadphaseAabb(lo, hi);
    // On each axis the farther side of the world's box is taken, which together give the farthest
    // corner. From the origin in a box from -10 to 10 that is (10, 10, 10), about 17.3 away, so an
    // unlimited ray stops at about 18.3 while a limit of 5 stays 5.
    Vec3 far = glm::max(glm::abs(origin - ToVec(lo)), glm::abs(origin - ToVec(hi)));
    float bound = Math::Length(far) + 1.0f;
    // An object with an infinite box would make the bound useless, so a fixed length takes its
    // place.
    if (!std::isfinite(bound)) bound = 1e4f;
    return std::min(maxDistance, bound);
}

/// Nearest first, one hit per collider.
void SortHits(std::vector<RaycastHit>& hits) {
    // Insertion sort: stable like std::stable_sort, without its temporary buffer (queries run every frame).
    for (size_t i = 1; i < hits.size(); ++i)
        for (size_t j = i; j > 0 && hits[j].distance < hits[j - 1].distance; --j)
            std::swap(hits[j], hits[j - 1]);
    // Hits are now in order, so the first one for a collider is its nearest and later ones are
    // dropped: A at 2, B at 3, A at 5 leaves A at 2 and B at 3. w marks the end of the kept part
    // and never passes r.
    size_t w = 0;
    for (size_t r = 0; r < hits.size(); ++r) {
        bool seen = false;
        for (size_t k = 0; k < w && !seen; ++k) seen = hits[k].collider == hits[r].collider;
        if (!seen) hits[w++] = hits[r];
    }
    hits.resize(w);
}

// CastRay calls this after SortHits, so each collider is looked up once. The result is ignored: a
// collider without texture coordinates is no error.
void FillTextureCoords(std::vector<RaycastHit>& hits, Vec3 origin, Vec3 dir) {
    for (RaycastHit& hit : hits)
        if (hit.collider) hit.collider->TextureCoord(origin, dir, hit.textureCoord);
}

/// What the broadphase finds along a path, walked as Bullet's own ray and sweep tests walk it,
/// each with where the path enters the object's box as it stands now.
struct CandidateGatherer final : btBroadphaseRayCallback {
    using Candidate = PhysicsWorldImpl::QueryCandidate;
    // Bullet's casts stop a hair before the surface (1 cm at most); the boxes grow by more.
    static constexpr float kSlack = 0.05f;

    CandidateGatherer(const QueryFilter& f, btVector3 from, btVector3 to, float castRadius, bool sweep,
                      std::vector<Candidate>& out)
        : filter(f), from(from), path(to - from), grow(castRadius + kSlack), found(out) {
        // The same direction terms as Bullet's callbacks, so the walk meets the same boxes.
        btVector3 dir = sweep && path.fuzzyZero() ? btVector3(0, 0, 0) : path.normalized();
        for (int i = 0; i < 3; ++i) {
            // An axis the path does not move along gets a huge inverse instead of a division by
            // zero.
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // The direction has unit length, so this is the length of the path, the farthest the tree
        // walk goes.
        m_lambda_max = dir.dot(path);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // Counted before the filter, so the number is the object's place in the whole walk. It
        // settles ties when candidates are sorted.
        const uint32_t order = walked++;
        // Returning true, here and below, only skips this object; the walk goes on.
        if (!filter.Object(o->getBroadphaseHandle())) return true;
        btVector3 lo, hi;
        o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
        // Clips the path against the box one axis at a time, in fractions of the path. For a ray
        // of 10 units along X from 0 and a box from 4 to 6, a is 3.95 and b 6.05, so it enters at
        // 0.395 and leaves at 0.605. Starting inside a box gives an entry of 0.
        float enter = 0, leave = 1;
        for (int i = 0; i < 3 && enter <= leave; ++i) {
            const float a = lo[i] - grow - from[i], b = hi[i] + grow - from[i];
            // No movement on this axis: the start is either between the two sides for the whole
            // path or never, and dividing by zero is avoided.
            if (path[i] == 0) {
                if (a > 0 || b < 0) return true;
                continue;
            }
            const float t0 = a / path[i], t1 = b / path[i];
            // Going in the negative direction, the far side is met first, so min and max pick
            // entry and exit whichever way the path runs.
            enter = std::max(enter, std::min(t0, t1));
            leave = std::min(leave, std::max(t0, t1));
        }
        if (enter <= leave) found.push_back({enter, order, o});
        return true;
    }

    /// Nearest box first; stops once a box starts past the nearest hit, which nothing in it can beat.
    template <class Test>
    void TestNearestFirst(const btScalar& closestFraction, Test&& test) {
        // std::sort does not keep equal items in order, so boxes with the same entry, such as all
        // those around the start, fall back to the walk order and the outcome stays repeatable.
        std::sort(found.begin(), found.end(), [](const Candidate& x, const Candidate& y) {
            return x.entry != y.entry ? x.entry < y.entry : x.order < y.order;
        });
        for (const Candidate& c : found) {
            // closestFraction refers to the collector's live value, which test lowers with each
            // hit. After a hit at 0.3, a box entered at 0.35 ends the loop. A fraction of 0 is a
            // hit at the very start, which cannot be beaten.
            if (closestFraction == 0 || c.entry > closestFraction) break;
            test(c.object);
        }
    }

    QueryFilter filter;
    btVector3 from, path;
    float grow;
    uint32_t walked = 0;
    std::vector<Candidate>& found;
};

void ClearCandidates(PhysicsWorldImpl& impl) {
    // Room for a crowded level's path at once: growing in play reaches the heap.
    if (impl.candidateScratch.capacity() == 0) impl.candidateScratch.reserve(1024);
    // Clearing keeps the capacity, so the reserve above happens once for each world.
    impl.candidateScratch.clear();
}

/// Runs a ray into impl.hitScratch; returns false when there is nothing to cast.
bool CastRay(PhysicsWorldImpl& impl, Vec3 origin, Vec3 direction, float maxDistance, uint32_t mask,
             QueryTriggerInteraction q, bool closest) {
    // Done before the early return, so a refused cast leaves no hits of an earlier query behind.
    impl.hitScratch.clear();
    Vec3 dir = Math::Normalized(direction);
    // Written as "not greater" so that a NaN distance is refused too, along with zero and negative
    // ones.
    if (Math::SqrLength(dir) == 0 || !(maxDistance > 0)) return false;
    float length = Reach(impl, origin, maxDistance);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayCollector cb({mask, HitTriggers(q)}, from, to, impl.hitScratch, closest);
    if (closest) {
        // Bullet tests every object along the ray; most lie behind the nearest hit.
        ClearCandidates(impl);
        CandidateGatherer gather(cb.filter, from, to, 0, false, impl.candidateScratch);
        impl.broadphase.rayTest(from, to, gather);
        const btTransform fromPose(btQuaternion::getIdentity(), from),
            toPose(btQuaternion::getIdentity(), to);
        // rayTestSingle does not ask needsCollision; the gatherer has already applied that filter
        // to every candidate.
        gather.TestNearestFirst(cb.m_closestHitFraction, [&](btCollisionObject* o) {
            btCollisionWorld::rayTestSingle(fromPose, toPose, o, o->getCollisionShape(),
                                            o->getWorldTransform(), cb);
        });
    } else {
        impl.dynamics.rayTest(from, to, cb);
    }
    SortHits(impl.hitScratch);
    FillTextureCoords(impl.hitScratch, origin, dir);
    return !impl.hitScratch.empty();
}

bool CastSphere(PhysicsWorldImpl& impl, Vec3 origin, float radius, Vec3 direction, float maxDistance,
                uint32_t mask, QueryTriggerInteraction q, bool closest) {
    impl.hitScratch.clear();
    Vec3 dir = Math::Normalized(direction);
    if (Math::SqrLength(dir) == 0 || !(maxDistance > 0) || !(radius > 0)) return false;
    // The radius is taken off and put back so that a finite limit is unchanged: 10 with radius 1
    // gives 9 + 1. An unlimited sweep instead goes one radius beyond the world's bound.
    float length = Reach(impl, origin, maxDistance - radius) + radius;
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    SweepCollector cb({mask, HitTriggers(q)}, length, impl.hitScratch, closest);
    if (closest) {
        ClearCandidates(impl);
        CandidateGatherer gather(cb.filter, from.getOrigin(), to.getOrigin(), radius, true,
                                 impl.candidateScratch);
        // Widens the tree walk by the sphere's size, so boxes its side would brush are found even
        // when the centre's line misses them.
        const btVector3 extent(radius, radius, radius);
        impl.broadphase.rayTest(from.getOrigin(), to.getOrigin(), gather, -extent, extent);
        gather.TestNearestFirst(cb.m_closestHitFraction, [&](btCollisionObject* o) {
            btCollisionWorld::objectQuerySingle(&sphere, from, to, o, o->getCollisionShape(),
                                                o->getWorldTransform(), cb, 0);
        });
    } else {
        impl.dynamics.convexSweepTest(&sphere, from, to, cb, 0);
    }
    // Sphere hits are sorted like ray hits, but no texture coordinates are looked up for them.
    SortHits(impl.hitScratch);
    return !impl.hitScratch.empty();
}

int CopyHits(const std::vector<RaycastHit>& hits, std::span<RaycastHit> out) {
    // Returns how many were written, not how many were found: 5 hits into 3 places gives 3, and as
    // the list is sorted those are the nearest.
    size_t n = std::min(hits.size(), out.size());
    std::copy_n(hits.begin(), n, out.begin());
    return static_cast<int>(n);
}

void Overlap(PhysicsWorldImpl& impl, Vec3 position, float radius, uint32_t mask, QueryTriggerInteraction q) {
    impl.colliderScratch.clear();
    if (!(radius > 0)) return;
    btSphereShape sphere(radius);
    // A temporary object that is never added to the world; its address lets the collector tell the
    // two sides of a contact apart.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
    OverlapCollector cb({mask, HitTriggers(q)}, &probe, impl.colliderScratch);
    impl.dynamics.contactTest(&probe, cb);
}
}  // namespace

/// The current world's physics, or null (logged for `what` when it is a change).
PhysicsWorld* CurrentPhysics(const char* what) {
    if (World* w = World::Current()) return &w->System<PhysicsWorld>();
    if (what) Log::Warning("{}: there is no world", what);
    return nullptr;
}

Vec3 Physics::Gravity() {
    PhysicsWorldImpl* impl = PhysicsWorldImpl::Current();
    // Without a world the default is reported, while SetGravity then does nothing.
    return impl ? impl->gravity : Vec3(0, -9.81f, 0);
}

void Physics::SetGravity(Vec3 gravity) {
    if (World* w = World::Current()) w->System<PhysicsWorld>().SetGravity(gravity);
}

bool Physics::QueriesHitTriggers() {
    return Project().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool hit) {
    Project().queriesHitTriggers = hit;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1, "Physics::IgnoreLayerCollision") ||
        !ValidLayer(layer2, "Physics::IgnoreLayerCollision"))
        return;
    if (PhysicsWorld* p = CurrentPhysics("Physics::IgnoreLayerCollision"))
        p->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (!ValidLayer(layer1, "Physics::GetIgnoreLayerCollision") ||
        !ValidLayer(layer2, "Physics::GetIgnoreLayerCollision"))
        return false;
    // A set bit means the two layers collide, so the answer is the bit reversed. Without a world
    // the mask has every bit set and nothing counts as ignored.
    return !((GetLayerCollisionMask(layer1) >> layer2) & 1u);
}

uint32_t Physics::GetLayerCollisionMask(int layer) {
    if (!ValidLayer(layer, "Physics::GetLayerCollisionMask")) return 0;
    const PhysicsWorld* p = CurrentPhysics(nullptr);
    return p ? p->LayerCollisionMask(layer) : Physics::AllLayers;
}

void Physics::ResetLayerCollisionMatrix() {
    if (PhysicsWorld* p = CurrentPhysics(nullptr)) p->ResetLayerCollisionMatrix();
}

void Physics::IgnoreCollision(Collider* collider1, Collider* collider2, bool ignore) {
    if (!collider1 || !collider2 || collider1 == collider2) return;
    ColliderState* s1 = collider1->State();
    ColliderState* s2 = collider2->State();
    // Ignored pairs are kept by one world's physics, so both colliders must belong to that same
    // one.
    if (!s1 || !s2 || !s1->impl || s1->impl != s2->impl) {
        Log::Warning("Physics::IgnoreCollision: both colliders must be enabled and in the same world");
        return;
    }
    s1->impl->SetIgnore(collider1, collider2, ignore);
}

bool Physics::GetIgnoreCollision(Collider* collider1, Collider* collider2) {
    if (!collider1 || !collider2 || !collider1->State() || !collider1->State()->impl) return false;
    return collider1->State()->impl->IsIgnored(collider1, collider2);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorldImpl* impl = QueryWorld();
    if (!impl || !CastRay(*impl, origin, direction, maxDistance, layerMask, triggers, true)) return false;
    // Written only on a hit; after a miss the caller's struct still holds what it held before.
    hit = impl->hitScratch.front();
    return true;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorldImpl* impl = QueryWorld();
    return impl && CastRay(*impl, origin, direction, maxDistance, layerMask, triggers, true);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    PhysicsWorldImpl* impl = QueryWorld();
    if (!impl || !CastRay(*impl, ray.origin, ray.direction, maxDistance, layerMask, triggers, false))
        return {};
    // Returned as a copy, so it stays valid when the next query reuses the scratch list.
    return impl->hitScratch;
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance,
                             uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorldImpl* impl = QueryWorld();
    if (!impl || !CastRay(*impl, ray.origin, ray.direction, maxDistance, layerMask, triggers, false))
        return 0;
    return CopyHits(impl->hitScratch, results);
}

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                         uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorldImpl* impl = QueryWorld();
    if (!impl || !CastSphere(*impl, origin, radius, direction, maxDistance, layerMask, triggers, true))
        return false;
    hit = impl->hitScratch.front();
    return true;
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                         QueryTriggerInteraction triggers) {
    return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance,
                                               uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorldImpl* impl = QueryWorld();
    if (!impl ||
        !CastSphere(*impl, ray.origin, radius, ray.direction, maxDistance, layerMask, triggers, false))
        return {};
    return impl->hitScratch;
}

int Physics::SphereCastNonAlloc(const Ray& ray, float radius, std::span<RaycastHit> results,
                                float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorldImpl* impl = QueryWorld();
    if (!impl ||
        !CastSphere(*impl, ray.origin, radius, ray.direction, maxDistance, layerMask, triggers, false))
        return 0;
    return CopyHits(impl->hitScratch, results);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 position, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsWorldImpl* impl = QueryWorld();
    if (!impl) return {};
    // Overlap empties the list even for a radius it refuses, so the copy below never holds old
    // results. The colliders come in the order Bullet reports them, not by distance.
    Overlap(*impl, position, radius, layerMask, triggers);
    return impl->colliderScratch;
}

int Physics::OverlapSphereNonAlloc(Vec3 position, float radius, std::span<Collider*> results,
                                   uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorldImpl* impl = QueryWorld();
    if (!impl) return 0;
    Overlap(*impl, position, radius, layerMask, triggers);
    size_t n = std::min(impl->colliderScratch.size(), results.size());
    std::copy_n(impl->colliderScratch.begin(), n, results.begin());
    return static_cast<int>(n);
}

void Physics::SyncTransforms() {
    // QueryWorld applies pending changes first, so SyncIn runs on an up-to-date set of objects.
    if (PhysicsWorldImpl* impl = QueryWorld()) impl->SyncIn();
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    PhysicsWorldImpl* impl = QueryWorld();
    // The collider must be part of the current world and already have a Bullet object, as the
    // filter compares against that object.
    if (!impl || !state_ || state_->impl != impl || !QueryFilter::OwnObject(*this)) return false;
    // A list of its own, so this call leaves the shared hit list untouched.
    std::vector<RaycastHit> hits;
    const Vec3 dir = Math::Normalized(ray.direction);
    if (Math::SqrLength(dir) == 0 || !(maxDistance > 0)) return false;
    const float length = Reach(*impl, ray.origin, maxDistance);
    const btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * length);
    // With a single collider set, the filter never reads the mask or the trigger flag, so 0 and
    // true have no effect here. Other colliders on the same body are turned away by Accepts, and
    // nothing in front blocks the ray.
    RayCollector cb({0, true, this}, from, to, hits, true);
    impl->dynamics.rayTest(from, to, cb);
    FillTextureCoords(hits, ray.origin, dir);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}
