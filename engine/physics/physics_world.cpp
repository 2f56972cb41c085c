#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/capsule_box_contact.h"
#include "engine/physics/physics_private.h"
#include "engine/physics/separation_bound.h"

namespace {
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

// Past this much beyond its contact threshold a pair is surely out of reach, whatever the rounding
// of the closest-point search.
constexpr btScalar kFarSlack = 1e-3f;

/// The pair's one manifold is empty and its shapes lie beyond the manifold's contact threshold: the
/// closest-point search would add no point and have nothing to refresh.
bool FarAndUntouched(PhysicsWorldImpl& impl, const btBroadphasePair& pair, const btCollisionObject& o0,
                     const btCollisionObject& o1) {
    if (!pair.m_algorithm) return false;
    btManifoldArray& manifolds = impl.manifoldScratch;
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    if (manifolds.size() != 1 || manifolds[0]->getNumContacts() != 0) return false;
    btScalar bound;
    return SeparationLowerBound(o0, o1, bound) &&
           bound > manifolds[0]->getContactBreakingThreshold() + kFarSlack;
}

/// A capsule against a box: adds to the pair's manifold the point Bullet's search would add, found
/// in closed form. False when the search must run (a deep overlap, no manifold yet).
bool ClosedFormCapsuleBox(PhysicsWorldImpl& impl, btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                          const btDispatcherInfo& info, const btCollisionObject& o0,
                          const btCollisionObject& o1) {
    const int type0 = o0.getCollisionShape()->getShapeType(), type1 = o1.getCollisionShape()->getShapeType();
    const bool capsuleFirst = type0 == CAPSULE_SHAPE_PROXYTYPE && type1 == BOX_SHAPE_PROXYTYPE;
    if (!capsuleFirst && !(type0 == BOX_SHAPE_PROXYTYPE && type1 == CAPSULE_SHAPE_PROXYTYPE)) return false;
    if (!pair.m_algorithm || info.m_dispatchFunc != btDispatcherInfo::DISPATCH_DISCRETE) return false;
    if (!dispatcher.needsCollision(&o0, &o1)) return true;  // as Bullet: a sleeping pair keeps its points
    btManifoldArray& manifolds = impl.manifoldScratch;
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    if (manifolds.size() != 1) return false;
    const btCollisionObject& capsule = capsuleFirst ? o0 : o1;
    const btCollisionObject& box = capsuleFirst ? o1 : o0;
    CapsuleBoxContact contact;
    if (!ClosestCapsuleBox(
            *static_cast<const btCapsuleShape*>(capsule.getCollisionShape()), capsule.getWorldTransform(),
            *static_cast<const btBoxShape*>(box.getCollisionShape()), box.getWorldTransform(), contact))
        return false;
    const btCollisionObjectWrapper wrap0(nullptr, o0.getCollisionShape(), &o0, o0.getWorldTransform(), -1,
                                         -1);
    const btCollisionObjectWrapper wrap1(nullptr, o1.getCollisionShape(), &o1, o1.getWorldTransform(), -1,
                                         -1);
    btManifoldResult result(&wrap0, &wrap1);
    result.setPersistentManifold(manifolds[0]);
    // Bullet's convention: the normal on the second object, pointing at the first.
    if (capsuleFirst)
        result.addContactPoint(contact.normal, contact.onBox, contact.distance);
    else
        result.addContactPoint(-contact.normal, contact.onCapsule, contact.distance);
    result.refreshContactPoints();
    return true;
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    PhysicsWorldImpl* impl = static_cast<PhysicsDispatcher&>(dispatcher).impl;
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!impl->ignoredPairs.empty()) {
        Collider* c0 = PhysicsWorldImpl::ColliderOf(o0, -1);
        Collider* c1 = PhysicsWorldImpl::ColliderOf(o1, -1);
        if (c0 && c1 && impl->IsIgnored(c0, c1)) return;
    }
    // Most overlapping boxes hold shapes well apart (a ragdoll's own limbs): Bullet would search
    // their closest points every step to find nothing.
    if (FarAndUntouched(*impl, pair, *o0, *o1)) return;
    // Limbs on the ground and on a ragdoll's own boxes: most of the contacts that remain.
    if (ClosedFormCapsuleBox(*impl, pair, dispatcher, info, *o0, *o1)) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Bullet's allocator hands no size back on free: each block carries it in front, on a boundary
// that keeps Bullet's own alignment step valid.
constexpr std::size_t kSizeHeader = 16;

void* PooledAllocate(std::size_t size) {
    auto* block = static_cast<unsigned char*>(BlockPool::Allocate(size + kSizeHeader));
    *reinterpret_cast<std::size_t*>(block) = size;
    return block + kSizeHeader;
}

void PooledFree(void* p) {
    if (!p) return;
    unsigned char* block = static_cast<unsigned char*>(p) - kSizeHeader;
    BlockPool::Free(block, *reinterpret_cast<std::size_t*>(block) + kSizeHeader);
}

// Before anything of Bullet's exists, so no block ever comes from one allocator and goes to the
// other.
const bool kPooledBullet = [] {
    btAlignedAllocSetCustom(&PooledAllocate, &PooledFree);
    return true;
}();

/// Room for `pairs` overlapping pairs in a new world's cache: past its high mark every new pair
/// grows its arrays and rehashes them all mid-play. Its hash table grows only as pairs arrive, so
/// stand-in proxies add that many and take them away again. Before the world's pair filter is set,
/// which would look at their (absent) objects.
void PresizePairCache(btOverlappingPairCache& cache, btDispatcher& dispatcher, int pairs) {
    std::vector<btBroadphaseProxy> proxies(static_cast<size_t>(pairs) + 1);
    for (size_t i = 0; i < proxies.size(); ++i) {
        proxies[i].m_uniqueId = static_cast<int>(i) + 1;
        proxies[i].m_collisionFilterGroup = proxies[i].m_collisionFilterMask = -1;
    }
    for (size_t i = 1; i < proxies.size(); ++i) cache.addOverlappingPair(&proxies[0], &proxies[i]);
    for (size_t i = proxies.size() - 1; i >= 1; --i)
        cache.removeOverlappingPair(&proxies[0], &proxies[i], &dispatcher);
}

/// Bullet's own list of the joints, sorted by island each step: protected, so reached through a
/// derived type's pointer to it.
struct SortedConstraints : btDiscreteDynamicsWorld {
    static constexpr auto list = &SortedConstraints::m_sortedConstraints;
};

/// The island manager's lists of an island's bodies and of the step's manifolds are private: an
/// explicit instantiation may name them (access is not checked there) and hands them to these
/// friends. A Bullet without them fails to build.
btAlignedObjectArray<btCollisionObject*>& IslandBodies(btSimulationIslandManager& manager);
btAlignedObjectArray<btPersistentManifold*>& IslandManifolds(btSimulationIslandManager& manager);
template <btAlignedObjectArray<btCollisionObject*> btSimulationIslandManager::*Bodies,
          btAlignedObjectArray<btPersistentManifold*> btSimulationIslandManager::*Manifolds>
struct IslandListsAccess {
    friend btAlignedObjectArray<btCollisionObject*>& IslandBodies(btSimulationIslandManager& manager) {
        return manager.*Bodies;
    }
    friend btAlignedObjectArray<btPersistentManifold*>& IslandManifolds(btSimulationIslandManager& manager) {
        return manager.*Manifolds;
    }
};
template struct IslandListsAccess<&btSimulationIslandManager::m_islandBodies,
                                  &btSimulationIslandManager::m_islandmanifold>;

}  // namespace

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

// Enough for the largest island of a crowded level (a pile of 80 ragdolls); about 2 MB.
PresizedSolver::PresizedSolver() {
    constexpr int kBodies = 1024, kContacts = 2048, kRows = 4096;
    m_tmpSolverBodyPool.reserve(kBodies);
    m_tmpSolverContactConstraintPool.reserve(kContacts);
    m_tmpSolverContactFrictionConstraintPool.reserve(2 * kContacts);
    m_tmpSolverNonContactConstraintPool.reserve(kRows);
    m_orderTmpConstraintPool.reserve(kContacts);
    m_orderFrictionConstraintPool.reserve(2 * kContacts);
    m_orderNonContactConstraintPool.reserve(kRows);
    m_tmpConstraintSizesPool.reserve(kRows);
    lastLinear_.reserve(kBodies);
    lastAngular_.reserve(kBodies);
    rowPasses_.reserve(kRows);
}

namespace {
/// A vector's four floats side by side, so the compiler keeps a row's arithmetic in vector
/// registers (Bullet's vectors compile to one float at a time here).
using Lanes = float __attribute__((vector_size(16)));
static_assert(sizeof(btVector3) == sizeof(Lanes), "a vector's lanes are four single-precision floats");

Lanes Load(const btVector3& v) {
    Lanes lanes;
    std::memcpy(&lanes, v.m_floats, sizeof lanes);
    return lanes;
}
void Store(btVector3& v, Lanes lanes) {
    std::memcpy(v.m_floats, &lanes, sizeof lanes);
}
float Dot(Lanes a, Lanes b) {
    const Lanes m = a * b;
    return m[0] + m[1] + m[2];
}

/// One sequential-impulse update of a joint row, as Bullet's own; returns its velocity error.
btScalar SolveRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) {
    const Lanes linearA = Load(a.m_deltaLinearVelocity), angularA = Load(a.m_deltaAngularVelocity);
    const Lanes linearB = Load(b.m_deltaLinearVelocity), angularB = Load(b.m_deltaAngularVelocity);
    const Lanes normalA = Load(row.m_contactNormal1), normalB = Load(row.m_contactNormal2);
    const btScalar va = Dot(normalA, linearA) + Dot(Load(row.m_relpos1CrossNormal), angularA);
    const btScalar vb = Dot(normalB, linearB) + Dot(Load(row.m_relpos2CrossNormal), angularB);
    const btScalar applied = row.m_appliedImpulse;
    btScalar delta = row.m_rhs - applied * row.m_cfm - va * row.m_jacDiagABInv - vb * row.m_jacDiagABInv;
    const btScalar sum = applied + delta;
    if (sum < row.m_lowerLimit) {
        delta = row.m_lowerLimit - applied;
        row.m_appliedImpulse = row.m_lowerLimit;
    } else if (sum > row.m_upperLimit) {
        delta = row.m_upperLimit - applied;
        row.m_appliedImpulse = row.m_upperLimit;
    } else {
        row.m_appliedImpulse = sum;
    }
    Store(a.m_deltaLinearVelocity, linearA + normalA * Load(a.m_invMass) * delta);
    Store(a.m_deltaAngularVelocity, angularA + Load(row.m_angularComponentA) * delta);
    Store(b.m_deltaLinearVelocity, linearB + normalB * Load(b.m_invMass) * delta);
    Store(b.m_deltaAngularVelocity, angularB + Load(row.m_angularComponentB) * delta);
    return delta / row.m_jacDiagABInv;
}
}  // namespace

btScalar PresizedSolver::SolveJointPass(int iteration) {
    btScalar residual = 0;
    const int rows = m_tmpSolverNonContactConstraintPool.size();
    for (int j = 0; j < rows; ++j) {
        const int index = m_orderNonContactConstraintPool[j];
        if (iteration >= rowPasses_[static_cast<size_t>(index)]) continue;
        const btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[index];
        const btScalar r =
            SolveRow(m_tmpSolverBodyPool[row.m_solverBodyIdA], m_tmpSolverBodyPool[row.m_solverBodyIdB], row);
        residual = std::max(residual, r * r);
    }
    return residual;
}

btScalar PresizedSolver::solveGroupCacheFriendlyIterations(btCollisionObject** bodies, int numBodies,
                                                           btPersistentManifold** manifolds, int numManifolds,
                                                           btTypedConstraint** constraints,
                                                           int numConstraints,
                                                           const btContactSolverInfo& info,
                                                           btIDebugDraw* debugDrawer) {
    ownJointPasses_ = !(info.m_solverMode & SOLVER_RANDMIZE_ORDER);
    const int rows = m_tmpSolverNonContactConstraintPool.size();
    // Only joints held by a kinematic body (a hand) can pull one way and another for good; the rest
    // converge, however slowly, and keep Bullet's rule.
    heldByKinematic_ = false;
    for (int j = 0; j < rows && !heldByKinematic_; ++j) {
        const btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[j];
        if (row.m_overrideNumSolverIterations <= info.m_numIterations) continue;
        for (int id : {row.m_solverBodyIdA, row.m_solverBodyIdB}) {
            const btRigidBody* body = m_tmpSolverBodyPool[id].m_originalBody;
            heldByKinematic_ = heldByKinematic_ || (body && body->isKinematicObject());
        }
    }
    if (ownJointPasses_) {
        // Bullet's passes skip the joint rows, which are solved here instead.
        rowPasses_.resize(static_cast<size_t>(rows));
        for (int j = 0; j < rows; ++j) {
            btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[j];
            rowPasses_[static_cast<size_t>(j)] = row.m_overrideNumSolverIterations;
            row.m_overrideNumSolverIterations = 0;
        }
    }
    const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyIterations(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    if (ownJointPasses_)
        for (int j = 0; j < rows; ++j)
            m_tmpSolverNonContactConstraintPool[j].m_overrideNumSolverIterations =
                rowPasses_[static_cast<size_t>(j)];
    return result;
}

btScalar PresizedSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                              btPersistentManifold** manifolds, int numManifolds,
                                              btTypedConstraint** constraints, int numConstraints,
                                              const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    // Joint rows are solved here without a call per row, first as in Bullet's pass; past the world's
    // count only the joints asking for more passes are left (a held rig's: most of a step's rows).
    btScalar residual = ownJointPasses_ ? SolveJointPass(iteration) : 0;
    if (!ownJointPasses_ || iteration < info.m_numIterations)
        residual = std::max(residual, btSequentialImpulseConstraintSolver::solveSingleIteration(
                                          iteration, bodies, numBodies, manifolds, numManifolds, constraints,
                                          numConstraints, info, debugDrawer));
    // The last pass that also solves contacts is the first the passes after it are compared with.
    const int reference = std::max(info.m_numIterations, 1) - 1;
    if (iteration < reference || !heldByKinematic_) return residual;
    const int count = m_tmpSolverBodyPool.size();
    if (iteration == reference) {
        lastLinear_.resize(static_cast<size_t>(count));
        lastAngular_.resize(static_cast<size_t>(count));
    }
    btScalar change = 0;
    for (int i = 0; i < count; ++i) {
        const btSolverBody& body = m_tmpSolverBodyPool[i];
        const auto k = static_cast<size_t>(i);
        change = std::max({change, (body.m_deltaLinearVelocity - lastLinear_[k]).length2(),
                           (body.m_deltaAngularVelocity - lastAngular_[k]).length2()});
        lastLinear_[k] = body.m_deltaLinearVelocity;
        lastAngular_[k] = body.m_deltaAngularVelocity;
    }
    if (iteration == reference) return residual;
    // Bullet stops an island whose residual is at most its threshold.
    return change < kStillPass * kStillPass ? 0 : residual;
}

PhysicsWorldImpl::PhysicsWorldImpl(World& w)
    : world(w), dispatcher(&config, this), dynamics(&dispatcher, &broadphase, &solver, &config) {
    dynamics.setGravity(btVector3(0, 0, 0));  // gravity is integrated with the drag, see Integrate
    dynamics.setForceUpdateAllAabbs(false);   // static objects update their box when moved
    PresizePairCache(*broadphase.getOverlappingPairCache(), dispatcher, 8192);  // a power of two, as it grows
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
    dynamics.getSolverInfo().m_minimumSolverBatchSize = 1;
    // An island whose rows all change a velocity by less than 1e-5 m/s has converged: a held rig
    // (60 iterations) stops there instead of repeating what it has.
    dynamics.getSolverInfo().m_leastSquaresResidualThreshold = 1e-10f;
    manifoldScratch.reserve(4);
    ShareCollisionRules(dispatcher, broadphase);
    // Islands are found anew every step over all bodies: room for a crowded level's.
    dynamics.getSimulationIslandManager()->getUnionFind().allocate(4096);
    // The manager gathers each island's bodies, and the step's touching manifolds, in lists of its
    // own, grown to each new high.
    IslandBodies(*dynamics.getSimulationIslandManager()).reserve(4096);
    IslandManifolds(*dynamics.getSimulationIslandManager()).reserve(8192);  // as the dispatcher's
    // The step's contact lists: a crowd's new high in touching pairs would reach the heap mid-play.
    constexpr size_t kTouches = 4096;
    touches.reserve(kTouches);
    previousTouches.reserve(kTouches);
    events.reserve(kTouches);
    eventContacts.reserve(2 * kTouches);
    hitScratch.reserve(256);  // a query's hits along a crowded line
    written.reserve(4096);    // a crowd's awake bodies
    // Bullet sorts the joints into a list of its own each step; a catch's new high would grow it.
    (dynamics.*SortedConstraints::list).reserve(4096);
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

void PhysicsWorldImpl::ShareCollisionRules(PhysicsDispatcher& pairDispatcher,
                                           btDbvtBroadphase& pairBroadphase) {
    pairDispatcher.impl = this;
    pairDispatcher.setNearCallback(&NearCallback);
    // Pairs are found once per step for every moved proxy together, not one tree query per move:
    // an animated enemy moves all its parts every step.
    pairBroadphase.m_deferedcollide = true;
}

Collider* PhysicsWorldImpl::ColliderOf(const btCollisionObject* object, int childIndex) {
    const btCollisionShape* shape = ShapeOf(object, childIndex);
    return shape ? static_cast<Collider*>(shape->getUserPointer()) : nullptr;
}

PhysicsWorldImpl::PairKey PhysicsWorldImpl::KeyOf(const Collider* a, const Collider* b) {
    uint64_t ka = ObjectKey(a), kb = ObjectKey(b);
    return ka < kb ? PairKey{ka, kb} : PairKey{kb, ka};
}

bool PhysicsWorldImpl::IsIgnored(const Collider* a, const Collider* b) const {
    return ignoredPairs.count(KeyOf(a, b)) != 0;
}

// Flush -------------------------------------------------------------------------------------------

void PhysicsWorldImpl::Flush() {
    if (layerRowsChanged) {
        layerRowsChanged = false;
        RefreshAllFilters();
    }
    // Swapped with a scratch list, so both keep their room.
    while (!homeless.empty()) {
        homelessScratch.swap(homeless);
        for (Collider* c : homelessScratch)
            if (c->State() && c->State()->homeless) Attach(c);
        homelessScratch.clear();
    }
    for (size_t i = 0; i < rebuilds.size(); ++i)
        if (BodyState* s = rebuilds[i]->State(); s && s->rebuild) RebuildBody(rebuilds[i]);
    rebuilds.clear();
    // Every query flushes: the joints are walked only when one may need building.
    if (!jointsDirty) return;
    jointsDirty = false;
    for (Joint* j : joints) {
        if (j->State()->dirty) BuildJoint(j);
        jointsDirty |= j->State()->dirty;
    }
}
