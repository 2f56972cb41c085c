#pragma once
// The Bullet side of the physics module. Included only by the module's own sources.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_dynamics_world.h"
#include "engine/physics/rigidbody.h"

class World;
class Node;
struct PhysicsWorldImpl;

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 ToVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat ToQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
/// Identifies the objects of our world: the body itself (1), a body's trigger (2), static (0).
inline constexpr int kBodyObject = 1;
inline constexpr int kBodyTrigger = 2;
/// Friction of every collider; the common engine's default material, combined by average.
inline constexpr float kFriction = 0.6f;

/// a / b, or a when b is about zero (a zero scale).
inline float SafeDiv(float a, float b) {
    return std::fabs(b) > 1e-12f ? a / b : a;
}

/// Position and rotation of a node in the world, scale left out.
btTransform NodePose(const Node& node);

/// Key of a live object that a recycled slot can never repeat.
inline uint64_t ObjectKey(const Object* o) {
    return (static_cast<uint64_t>(o->ObjectSlot()) << 32) | o->ObjectGeneration();
}

struct ColliderState {
    // Made and dropped whenever a body, collider or joint is switched on or off (a catch does).
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { BlockPool::Free(p, size); }
    PhysicsWorldImpl* impl = nullptr;  ///< set while the collider is simulated
    /// The triangles a mesh shape points into; declared first so that it outlives the shape.
    std::unique_ptr<btTriangleMesh> triangles;
    std::unique_ptr<btCollisionShape> shape;
    /// Own object of a static collider or of a body's trigger.
    std::unique_ptr<btCollisionObject> object;
    Rigidbody* body = nullptr;
    /// Pose in the body node's frame (for a static collider: in its own node's frame).
    btTransform local = btTransform::getIdentity();
    Vec3 scale{1.0f};
    int layer = 0;
    bool homeless = false;  ///< waiting to be (re)attached at the next flush
    // Mass share, set when the body is built.
    float volume = 0;
};

struct BodyState {
    // Pooled, as ColliderState.
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { BlockPool::Free(p, size); }
    PhysicsWorldImpl* impl = nullptr;
    Rigidbody* owner = nullptr;
    Node* node = nullptr;  ///< the owner's
    /// Colliders on nodes other than the body's own: without any, the body's node alone says
    /// whether anything of the body moved.
    int offNodeColliders = 0;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    /// The Bullet body frame (centre of mass, principal axes) in the node's frame.
    btTransform com = btTransform::getIdentity();
    btTransform comInverse = btTransform::getIdentity();
    btVector3 inertiaPerMass{1, 1, 1};
    std::vector<Collider*, BlockPoolAllocator<Collider*>> colliders;
    bool inWorld = false;
    bool hasTriggers = false;
    bool rebuild = true;
    bool moved = false;  ///< the node takes the body pose after the next step
    bool hasTarget = false;
    /// Raised by the body's node and its colliders' nodes when one of them changes (Node's
    /// kPoseChanged and kScaleChanged bits).
    uint8_t nodesChanged = 0;
    btTransform target = btTransform::getIdentity();
    int depth = 0;
    // Queued for the next step.
    btVector3 accel{0, 0, 0}, deltaV{0, 0, 0}, angularAccel{0, 0, 0}, deltaW{0, 0, 0};
    btVector3 preSolveVelocity{0, 0, 0};
};

/// The layers of a body's solid colliders: its broadphase group.
inline uint32_t SolidGroup(const BodyState& s) {
    uint32_t group = 0;
    for (Collider* c : s.colliders)
        if (!c->IsTrigger()) group |= 1u << c->State()->layer;
    return group;
}

struct JointState {
    // Pooled, as ColliderState.
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { BlockPool::Free(p, size); }
    PhysicsWorldImpl* impl = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    btJointFeedback feedback;
    bool dirty = true;
    bool framesValid = false;
    bool broken = false;
    /// Joint frame in this node's frame and in the connected node's frame (or the world).
    btTransform frameThis = btTransform::getIdentity();
    btTransform frameOther = btTransform::getIdentity();
};

/// What Joint::Build gets: the two Bullet bodies (A = connected or the world, B = the joint's
/// own) with the joint frame in each body's frame; Build fills `constraint`.
struct JointBuild {
    btRigidBody* a;
    btRigidBody* b;
    btTransform frameA;
    btTransform frameB;
    std::unique_ptr<btTypedConstraint> constraint;
};

class PhysicsDispatcher final : public btCollisionDispatcher {
public:
    explicit PhysicsDispatcher(btCollisionConfiguration* config, PhysicsWorldImpl* impl = nullptr)
        : btCollisionDispatcher(config), impl(impl) {
        m_manifoldsPtr.reserve(8192);  // as many as the manifold pool holds (see CollisionPools)
    }
    PhysicsWorldImpl* impl;
};

struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

/// Bullet's solver with its working arrays grown once per world: an island bigger than any
/// before would otherwise reach the heap mid-play. It solves the joint rows itself, the same
/// update without a call per row, since a held rig's make most of a step's row work. Past the
/// world's iteration count, where only joints asking for more passes are solved, an island whose
/// joints hold a body to a kinematic one also stops once a pass has left every velocity as it was:
/// joints that cannot all be met at once (a rig held by two grips of a hand) trade the same
/// impulses back and forth and would never reach the convergence threshold.
class PresizedSolver final : public btSequentialImpulseConstraintSolver {
public:
    PresizedSolver();
    /// The largest change of any body's velocity (m/s, rad/s) that still counts as a still pass.
    static constexpr btScalar kStillPass = 1e-3f;

protected:
    btScalar solveGroupCacheFriendlyIterations(btCollisionObject** bodies, int numBodies,
                                               btPersistentManifold** manifolds, int numManifolds,
                                               btTypedConstraint** constraints, int numConstraints,
                                               const btContactSolverInfo& info,
                                               btIDebugDraw* debugDrawer) override;
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                  btPersistentManifold** manifolds, int numManifolds,
                                  btTypedConstraint** constraints, int numConstraints,
                                  const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;

private:
    /// A pass over the joint rows still solved at `iteration`; its squared residual.
    btScalar SolveJointPass(int iteration);
    /// The joint rows are solved here rather than in Bullet's passes (not when it shuffles them).
    bool ownJointPasses_ = false;
    /// Each joint row's pass count, kept here while Bullet's passes are told to skip it.
    std::vector<int> rowPasses_;
    /// Some joint asking for extra passes holds a body to a kinematic one.
    bool heldByKinematic_ = false;
    /// Each solver body's velocity change after the last pass.
    std::vector<btVector3> lastLinear_, lastAngular_;
};

struct PhysicsWorldImpl {
    explicit PhysicsWorldImpl(World& world);
    /// Room for the pairs of a crowded level (80 ragdolls and their props): past Bullet's default
    /// pools of 4,096 every new contact pair reaches the heap (a few MB more per world).
    static btDefaultCollisionConstructionInfo CollisionPools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 8192;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 8192;
        return info;
    }
    ~PhysicsWorldImpl();

    // Registration (components call these from OnEnable / OnDisable).
    void AddBody(Rigidbody* body);
    void RemoveBody(Rigidbody* body);
    void AddCollider(Collider* collider);
    void RemoveCollider(Collider* collider);
    void AddJoint(Joint* joint);
    void RemoveJoint(Joint* joint);
    /// The collider's shape, trigger flag or place in the hierarchy changed.
    void Rehome(Collider* collider);
    void RequestRebuild(Rigidbody* body);
    void RequestJointRebuild(Joint* joint);
    void ApplySleepThreshold(Rigidbody& body);
    void OnColliderLayerChanged(Collider* collider);
    void SetIgnore(Collider* a, Collider* b, bool ignore);
    bool IsIgnored(const Collider* a, const Collider* b) const;
    bool LayersCollide(int a, int b) const;

    /// Applies every pending change; queries and the step call it first.
    void Flush();
    void SyncIn();
    void Step(float dt);

    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
    /// The shape of the collider at `childIndex` of the object (-1 or any index for a plain shape).
    /// Inline: each step's contacts ask it twice per touching pair.
    static const btCollisionShape* ShapeOf(const btCollisionObject* object, int childIndex) {
        const btCollisionShape* shape = object->getCollisionShape();
        if (!shape || !shape->isCompound()) return shape;
        auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
        return compound->getChildShape(childIndex);
    }
    static PhysicsWorldImpl* Of(World& world);
    static PhysicsWorldImpl* Current();

    World& world;
    btDefaultCollisionConfiguration config{CollisionPools()};
    PhysicsDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    PresizedSolver solver;
    PhysicsDynamicsWorld dynamics;
    PairFilter pairFilter;
    btEmptyShape emptyShape;
    Vec3 gravity{0, -9.81f, 0};
    int solverIterations = 7;
    /// A dynamic body this far below the lowest static collider has left the level for good: it
    /// stops and sleeps instead of falling (and being stepped) forever.
    static constexpr float kFallDepth = 50.0f;
    float lowestStatic = std::numeric_limits<float>::infinity();
    void NoteStatic(const btCollisionObject& object);
    /// Which layers collide with which: bit b of row a (kept symmetric). Changes reach the
    /// proxies at the next flush.
    std::array<uint32_t, 32> layerRows = AllLayersCollide();
    bool layerRowsChanged = false;
    static std::array<uint32_t, 32> AllLayersCollide() {
        std::array<uint32_t, 32> rows;
        rows.fill(0xFFFFFFFFu);
        return rows;
    }
    /// Counts colliders and bodies leaving the simulation; a callback that changed it may have
    /// destroyed what the next callback would be handed.
    uint64_t removals = 0;

    std::vector<Rigidbody*> bodies;
    bool bodiesSorted = false;
    /// The states of the `bodies` in the world, in the same order: the step's passes walk these,
    /// and reach a body's component only when it needs work.
    std::vector<BodyState*> states;
    bool statesStale = true;
    std::vector<Collider*> colliders;
    std::vector<Collider*> homeless;
    std::vector<Rigidbody*> rebuilds;
    std::vector<Joint*> joints;
    /// The joints with a finite break force or torque, in the order of `joints`.
    std::vector<Joint*> breakable;
    bool breakableStale = true;
    /// Set whenever a joint's `dirty` is; cleared by the flush that leaves none dirty.
    bool jointsDirty = true;
    struct PairKey {
        uint64_t a, b;  // ObjectKey of the two colliders, smaller first
        bool operator==(const PairKey&) const = default;
    };
    struct PairKeyHash {
        size_t operator()(const PairKey& k) const {
            return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b);
        }
    };
    static PairKey KeyOf(const Collider* a, const Collider* b);
    std::unordered_set<PairKey, PairKeyHash> ignoredPairs;

    // Contact bookkeeping.
    struct Touch {
        uint64_t keyA, keyB;  // ObjectKey of a and b, which may be gone by the next step
        Collider *a, *b;
        bool trigger;
        bool asleep;                           // neither side awake (or static) when collected
        const btPersistentManifold* manifold;  // valid only while collecting
        bool swapped;                          // manifold body0 is b
        uint32_t manifoldIndex;                // in the dispatcher's list this step
    };
    std::vector<Touch> touches, previousTouches, sortedTouches;
    struct TouchOrder {
        uint64_t keyA, keyB;
        uint32_t index;  // the touch's manifold in the dispatcher's list
    };
    std::vector<TouchOrder> touchOrder, touchOrderAside, touchOrderMerged;
    std::vector<int32_t> touchOfManifold;  ///< per manifold this step: its touch + 1, 0 for none
    enum class EventKind { Enter, Stay, Exit };
    struct Event {
        EventKind kind;
        bool trigger;
        Ref<Collider> a, b;
        uint32_t contactBegin, contactCount;
        Vec3 relativeVelocity;  // b's velocity minus a's
        Vec3 impulse;           // on a
    };
    std::vector<Event> events;
    std::vector<ContactPoint> eventContacts;  // normals towards a
    Collision scratch;
    struct Break {
        Ref<Joint> joint;
        float force;
    };
    std::vector<Break> breaks;

    // Query scratch, reused so that queries do not allocate in steady play.
    std::vector<RaycastHit> hitScratch;
    struct QueryCandidate {
        float entry;     ///< where the query's path enters the object's box, 0 to 1
        uint32_t order;  ///< in the broadphase's walk, which settles ties
        btCollisionObject* object;
    };
    std::vector<QueryCandidate> candidateScratch;
    std::vector<Collider*> colliderScratch;
    std::vector<Collider*> solidScratch;  ///< a body's solid colliders while it is rebuilt
    std::vector<Collider*> belowScratch;  ///< colliders below a body that joins
    std::vector<Collider*> homelessScratch;
    btManifoldArray manifoldScratch;              ///< a pair's manifolds, looked at before its narrowphase
    btAlignedObjectArray<btVector3> hullScratch;  ///< a convex collider's points while its shape is built
    std::vector<BodyState*> written;              ///< bodies whose nodes took their pose this step
    /// Raised by the nodes of static colliders when one of them changes.
    uint8_t staticsChanged = 0;
    /// Points the node's change flag at whatever follows it here: its body, the body its
    /// colliders belong to, the statics, or nothing.
    void RewatchNode(Node* node);
    /// Gives a dispatcher and broadphase this world's narrowphase rules (ignored pairs, shortcuts)
    /// and pair finding: its own, and a copy that must do the same work.
    void ShareCollisionRules(PhysicsDispatcher& pairDispatcher, btDbvtBroadphase& pairBroadphase);

private:
    void Attach(Collider* collider);
    void Detach(Collider* collider);
    void BuildShape(Collider* collider);
    void RebuildBody(Rigidbody* body);
    void RemoveBodyFromWorld(Rigidbody* body);
    void BuildStatic(Collider* collider);
    void DropJointsOf(Rigidbody* body);
    void BuildJoint(Joint* joint);
    void DropJoint(Joint* joint);
    void UpdateFilter(btCollisionObject* object, uint32_t group);
    /// Wakes the bodies touching `object` before its contacts go away, so nothing sleeps in mid-air.
    void WakeTouching(const btCollisionObject* object);
    uint32_t MaskOf(uint32_t group) const;
    void RefreshAllFilters();
    /// Brings `bodies` into depth order and `states` up to date.
    void SortBodies();
    void SortByDepth();
    /// Marks the body's node and its colliders' nodes unchanged.
    void ClearChanged(BodyState& s);
    /// Moves a body's trigger objects to its pose.
    void FollowTriggers(BodyState& s);
    void Integrate(float dt);
    void WriteOut();
    void CheckBreaks();
    void CollectEvents();
    void DeliverEvents();
    void Deliver(const Event& e, bool sideA);
};
