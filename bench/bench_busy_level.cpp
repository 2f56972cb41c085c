// The whole game on the busy level (Levels/Bench_Busy: its enemies thinned out or added to 5, 10,
// 20, 40 or 80, 20 props, two barrels that blow up and a vase that shatters once a chosen enemy is
// thrown mid-run, the bot playing) for 3,000 headless frames, three seeded plays per enemy count,
// each in a process of its own, side by side in one run with
//  - a lock-step copy: Bullet alone stepping the same bodies, shapes and joints, each step started
//    from the game's own body states (poses, velocities after the game's forces, sleep state), so
//    both do the same work and only the layer's overhead differs (copy_ratio <= 1.10);
//  - the floor: the same enemies and props as plain dynamic Bullet ragdolls and boxes without grab
//    points or game, left to fall and sleep below the same speeds as the game's bodies
//    (floor_ratio_N <= 1.5).
// Also counts heap allocations per frame (operator new, which Bullet's pooled allocator also reaches
// when its pool runs dry), over all frames and over the quiet ones: no kill, no hit (none counted
// by the level: a hit-stop, an enemy struck or a hard landing), no launch or throw by the bot, no
// body added or removed, nothing spawned (no node created). With FLING_ALLOC_STACKS=1 it prints
// the call stacks of those allocations on stderr, most frequent first (addr2line -f -C -e <bench> <offset>
// names a frame).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <execinfo.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/bot/autoplay_bot.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/data_paths.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics_private.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/desktop/platform_settings.h"
#include "game/enemies/enemy.h"
#include "game/flow/level.h"
#include "game/flow/main.h"
#include "game/player/grab_point.h"
#include "game/player/throwable_object.h"
#include "game/register_game_components.h"

// Allocation counting -------------------------------------------------------------------------------

namespace {
std::atomic<uint64_t> gNews{0};

// With FLING_ALLOC_STACKS set, the measured frames' allocations keep their call stacks, so the bench
// can say where they come from. Fixed storage: recording must not allocate itself.
constexpr int kStackDepth = 20;
constexpr int kMaxStacks = 20000;
struct AllocStack {
    void* frames[kStackDepth];
    int depth;
    int frame;
};
AllocStack gStacks[kMaxStacks];
std::atomic<int> gStackCount{0};
std::atomic<bool> gRecordStacks{false};
int gFrame = 0;

void Count() {
    gNews.fetch_add(1, std::memory_order_relaxed);
    if (!gRecordStacks.load(std::memory_order_relaxed)) return;
    const int i = gStackCount.fetch_add(1, std::memory_order_relaxed);
    if (i >= kMaxStacks) return;
    gStacks[i].depth = backtrace(gStacks[i].frames, kStackDepth);
    gStacks[i].frame = gFrame;
}

void* Allocate(std::size_t size) {
    Count();
    return std::malloc(size ? size : 1);
}
void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Count();
    const std::size_t a = std::max(static_cast<std::size_t>(align), sizeof(void*));
    return std::aligned_alloc(a, (size + a - 1) / a * a);
}
// Out of line: with operator delete inlined, GCC would take free() after operator new for a mismatch.
[[gnu::noinline]] void Release(void* p) {
    std::free(p);
}
}  // namespace

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    if (void* p = AllocateAligned(size, align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    if (void* p = AllocateAligned(size, align)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}

namespace {

constexpr int kWarmupFrames = 120;  // level start, first animation and contact frames
constexpr int kFrames = 3000;
constexpr double kFrameTime = 1.0 / 60.0;
constexpr float kFixedDt = 0.02f;

uint64_t Allocations() {
    return gNews.load(std::memory_order_relaxed);
}

/// The recorded stacks, most frequent first, each as backtrace_symbols prints it.
void PrintAllocStacks(const std::vector<char>& quiet) {
    const int n = std::min(gStackCount.load(), kMaxStacks);
    std::map<std::vector<void*>, std::pair<int, int>> counts;  // all, in quiet frames
    for (int i = 0; i < n; ++i) {
        auto& c = counts[std::vector<void*>(gStacks[i].frames + 1, gStacks[i].frames + gStacks[i].depth)];
        ++c.first;
        c.second += quiet[static_cast<size_t>(gStacks[i].frame)] != 0;
    }
    std::vector<std::pair<std::pair<int, int>, std::vector<void*>>> sorted;
    for (auto& [frames, count] : counts) sorted.emplace_back(count, frames);
    std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.first > b.first; });
    std::fprintf(stderr, "allocation stacks: %d recorded, %zu distinct\n", gStackCount.load(), sorted.size());
    for (auto& [count, frames] : sorted) {
        std::fprintf(stderr, "--- %d (quiet %d)\n", count.first, count.second);
        backtrace_symbols_fd(frames.data(), static_cast<int>(frames.size()), STDERR_FILENO);
    }
}

// The game --------------------------------------------------------------------------------------------

/// Extra enemies stand in columns beside the props' rows, clear of the level's own enemies.
Vec3 ExtraEnemyPosition(int i) {
    static constexpr float kColumns[] = {-6.6f, -5.4f, -4.2f, 4.2f, 5.4f, 6.6f};
    return {kColumns[i % 6], 0.0f, 7.0f + 1.8f * static_cast<float>(i / 6)};
}

/// The executable's headless start-up with the busy level placed under Main, so Main plays it first.
struct Game {
    std::string dataDir;
    std::unique_ptr<World> world;
    Main* main = nullptr;
    AutoplayBot* bot = nullptr;

    Game(int enemies, uint64_t seed) {
        std::string pattern = (std::filesystem::temp_directory_path() / "fling-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dataDir = pattern;
        Log::SetEcho(false);
        Random::InitState(seed);
        DataPaths::SetPersistentDataPath(dataDir);
        Resources::SetRoot(FLING_ASSET_DIR);
        Resources::AddRoot(FLING_BENCH_ASSET_DIR);
        PlatformSettings().Apply();
        RegisterAllAssetLoaders();
        RegisterAllComponents(ComponentRegistry::Get());
        world = std::make_unique<World>();
        Time::SetFixedDeltaTime(kFixedDt);
        world->System<AudioSystem>().Start(AudioOutput::Null);
        Node* scene = Instantiate(*world, "Scenes/Main");
        main = scene ? scene->GetComponentInChildren<Main>() : nullptr;
        Node* level = main ? Instantiate(*world, "Levels/Bench_Busy", main->node()) : nullptr;
        if (Node* parent = level ? level->Find("Enemies") : nullptr) SetEnemyCount(*parent, enemies);
        bot = &world->System<AutoplayBot>();
    }
    ~Game() {
        world.reset();
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
    }
    /// Before the level's first frame, so the level counts only the enemies left.
    void SetEnemyCount(Node& parent, int count) {
        const int have = static_cast<int>(parent.ChildCount());
        for (int i = have - 1; i >= count; --i) world->DestroyImmediate(parent.Child(static_cast<size_t>(i)));
        for (int i = 0; i + have < count; ++i) {
            Node* copy = Instantiate(*parent.Child(static_cast<size_t>(i % have)), &parent);
            copy->SetLocalPosition(ExtraEnemyPosition(i));
        }
    }
    bool Playing() const { return main && main->level && main->level->node()->Name() == "Bench_Busy"; }
    uint64_t Hits() const { return main && main->level ? main->level->Hits() : 0; }
    PhysicsWorldImpl& Physics() { return world->System<PhysicsWorld>().Impl(); }
};

/// Time spent inside Bullet's internal steps of a world (between its pre- and post-tick callbacks),
/// and the contact points and awake bodies they ended with. `onPre` runs first; neither it nor the
/// counting is timed, and the callers take both out of their own times.
struct TickTimer {
    std::chrono::steady_clock::time_point start;
    double ms = 0;
    double untimedMs = 0;  ///< spent in `onPre` and counting: the bench's, inside the caller's time
    int64_t contacts = 0;
    int64_t awake = 0;
    std::function<void()> onPre;

    void Install(btDynamicsWorld& world) {
        world.setInternalTickCallback(&TickTimer::Pre, this, true);
        world.setInternalTickCallback(&TickTimer::Post, this, false);
    }
    static void Pre(btDynamicsWorld* world, btScalar) {
        auto* t = static_cast<TickTimer*>(world->getWorldUserInfo());
        if (t->onPre) {
            const auto s = std::chrono::steady_clock::now();
            t->onPre();
            t->start = std::chrono::steady_clock::now();
            t->untimedMs += std::chrono::duration<double, std::milli>(t->start - s).count();
        } else {
            t->start = std::chrono::steady_clock::now();
        }
    }
    static void Post(btDynamicsWorld* world, btScalar) {
        auto* t = static_cast<TickTimer*>(world->getWorldUserInfo());
        const auto end = std::chrono::steady_clock::now();
        t->ms += std::chrono::duration<double, std::milli>(end - t->start).count();
        btDispatcher* d = world->getDispatcher();
        for (int i = 0; i < d->getNumManifolds(); ++i)
            t->contacts += d->getManifoldByIndexInternal(i)->getNumContacts();
        const btCollisionObjectArray& objects = world->getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i)
            t->awake += btRigidBody::upcast(objects[i]) && objects[i]->isActive() &&
                        !objects[i]->isStaticOrKinematicObject();
        t->untimedMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - end).count();
    }
};

// Bullet copies of the game's scene -------------------------------------------------------------------

/// Bullet objects built from the game's: shapes, bodies, statics, joints, in a world of their own.
template <class DynamicsWorld>
struct BulletScene {
    /// The layer's pair rule; it reads only identities and flags, which the copies carry over.
    PairFilter pairFilter;
    btDefaultCollisionConfiguration config;
    PhysicsDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    PresizedSolver solver;  // the game's, so that a held rig's passes end alike on both sides
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    int solverIterations = 7;

    BulletScene() { broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter); }

    btCollisionShape* Clone(const btCollisionShape* s) {
        std::unique_ptr<btCollisionShape> copy;
        switch (s->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                copy = std::make_unique<btBoxShape>(
                    static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin());
                break;
            case SPHERE_SHAPE_PROXYTYPE:
                copy = std::make_unique<btSphereShape>(static_cast<const btSphereShape*>(s)->getRadius());
                break;
            case CAPSULE_SHAPE_PROXYTYPE: {
                auto* c = static_cast<const btCapsuleShape*>(s);
                const float r = c->getRadius(), h = 2 * c->getHalfHeight();
                if (c->getUpAxis() == 0)
                    copy = std::make_unique<btCapsuleShapeX>(r, h);
                else if (c->getUpAxis() == 2)
                    copy = std::make_unique<btCapsuleShapeZ>(r, h);
                else
                    copy = std::make_unique<btCapsuleShape>(r, h);
                break;
            }
            case CONVEX_HULL_SHAPE_PROXYTYPE: {
                auto* h = static_cast<const btConvexHullShape*>(s);
                auto hull = std::make_unique<btConvexHullShape>();
                for (int i = 0; i < h->getNumPoints(); ++i) hull->addPoint(h->getUnscaledPoints()[i], false);
                hull->recalcLocalAabb();
                copy = std::move(hull);
                break;
            }
            case COMPOUND_SHAPE_PROXYTYPE: {
                auto* c = static_cast<const btCompoundShape*>(s);
                auto compound = std::make_unique<btCompoundShape>(c->getDynamicAabbTree() != nullptr,
                                                                  c->getNumChildShapes());
                for (int i = 0; i < c->getNumChildShapes(); ++i)
                    compound->addChildShape(c->getChildTransform(i), Clone(c->getChildShape(i)));
                copy = std::move(compound);
                break;
            }
            default:
                copy = std::make_unique<btEmptyShape>();
                break;
        }
        copy->setMargin(s->getMargin());
        copy->setLocalScaling(s->getLocalScaling());
        shapes.push_back(std::move(copy));
        return shapes.back().get();
    }

    std::unique_ptr<btCollisionObject> CloneStatic(const btCollisionObject& o) {
        auto copy = std::make_unique<btCollisionObject>();
        copy->setCollisionShape(Clone(o.getCollisionShape()));
        copy->setWorldTransform(o.getWorldTransform());
        copy->setCollisionFlags(o.getCollisionFlags());
        copy->setFriction(o.getFriction());
        copy->setRestitution(o.getRestitution());
        copy->forceActivationState(o.getActivationState());
        copy->setUserPointer(o.getUserPointer());
        copy->setUserIndex(o.getUserIndex());
        const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
        world.addCollisionObject(copy.get(), proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
        return copy;
    }

    /// Same mass properties, flags and state as `src`, or (plain) an ordinary dynamic body of the
    /// game body's mass that sleeps below the same speeds as the game's body.
    std::unique_ptr<btRigidBody> CloneBody(const btRigidBody& src, bool plain) {
        btCollisionShape* shape = Clone(src.getCollisionShape());
        const auto* rigidbody = static_cast<const Rigidbody*>(src.getUserPointer());
        float mass = src.getInvMass() > 0 ? 1.0f / src.getInvMass() : 0.0f;
        btVector3 inertia(0, 0, 0);
        if (plain) {
            mass = rigidbody ? rigidbody->Mass() : 1.0f;
            shape->calculateLocalInertia(mass, inertia);
        } else {
            const btVector3 inv = src.getInvInertiaDiagLocal();
            inertia = btVector3(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                                inv.z() > 0 ? 1 / inv.z() : 0);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = src.getWorldTransform();
        info.m_friction = src.getFriction();
        info.m_restitution = src.getRestitution();
        auto body = std::make_unique<btRigidBody>(info);
        body->setFlags(0);
        body->setUserPointer(src.getUserPointer());
        body->setUserIndex(src.getUserIndex());
        const btBroadphaseProxy* proxy = src.getBroadphaseHandle();
        body->setSleepingThresholds(src.getLinearSleepingThreshold(), src.getAngularSleepingThreshold());
        if (plain) {
            body->setCollisionFlags(src.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                                btCollisionObject::CF_STATIC_OBJECT));
            world.addRigidBody(body.get(), proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
            return body;
        }
        body->setCollisionFlags(src.getCollisionFlags());
        body->setLinearFactor(src.getLinearFactor());
        body->setAngularFactor(src.getAngularFactor());
        body->setCcdMotionThreshold(src.getCcdMotionThreshold());
        body->setCcdSweptSphereRadius(src.getCcdSweptSphereRadius());
        body->setDamping(src.getLinearDamping(), src.getAngularDamping());
        world.addRigidBody(body.get(), proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
        body->setGravity(src.getGravity());
        body->forceActivationState(src.getActivationState());
        return body;
    }

    static std::unique_ptr<btTypedConstraint> CloneJoint(const btTypedConstraint& c, btRigidBody& a,
                                                         btRigidBody& b) {
        std::unique_ptr<btTypedConstraint> copy;
        switch (c.getConstraintType()) {
            case CONETWIST_CONSTRAINT_TYPE: {
                auto& s = static_cast<const btConeTwistConstraint&>(c);
                auto cone = std::make_unique<btConeTwistConstraint>(a, b, s.getAFrame(), s.getBFrame());
                cone->setLimit(s.getSwingSpan1(), s.getSwingSpan2(), s.getTwistSpan(), s.getLimitSoftness(),
                               s.getBiasFactor(), s.getRelaxationFactor());
                cone->setDamping(s.getDamping());
                copy = std::move(cone);
                break;
            }
            case D6_SPRING_2_CONSTRAINT_TYPE:
            case FIXED_CONSTRAINT_TYPE: {
                auto& s = const_cast<btGeneric6DofSpring2Constraint&>(
                    static_cast<const btGeneric6DofSpring2Constraint&>(c));
                auto d6 = std::make_unique<btGeneric6DofSpring2Constraint>(
                    a, b, s.getFrameOffsetA(), s.getFrameOffsetB(), s.getRotationOrder());
                *d6->getTranslationalLimitMotor() = *s.getTranslationalLimitMotor();
                for (int i = 0; i < 3; ++i) *d6->getRotationalLimitMotor(i) = *s.getRotationalLimitMotor(i);
                copy = std::move(d6);
                break;
            }
            default:
                return nullptr;
        }
        copy->setOverrideNumSolverIterations(c.getOverrideNumSolverIterations());
        copy->setBreakingImpulseThreshold(c.getBreakingImpulseThreshold());
        copy->setEnabled(c.isEnabled());
        return copy;
    }

    void Step() {
        world.getSolverInfo().m_numIterations = solverIterations;
        world.stepSimulation(kFixedDt, 0, kFixedDt);
    }
};

/// A body's state as the game hands it to Bullet at the start of a step.
struct BodySnapshot {
    btTransform pose, interpolation;
    btVector3 linear, angular, linearFactor, angularFactor;
    int activation;
    float deactivationTime;
    int collisionFlags;
    float invMass;
};

/// Lock-step copy: follows the game's set of objects and joints between frames and starts each of
/// its steps from the game's body states taken at the start of the game's step (untimed). Its
/// world forms islands and finds and narrows its pairs as the game's does.
struct LockStepCopy : BulletScene<PhysicsDynamicsWorld> {
    struct Entry {
        std::unique_ptr<btCollisionObject> object;
        bool seen = false;
    };
    struct JointEntry {
        std::unique_ptr<btTypedConstraint> joint;
        bool seen = false;
    };
    std::unordered_map<const btCollisionObject*, Entry> objects;
    std::unordered_map<const btTypedConstraint*, JointEntry> joints;
    /// One list per step of the frame: (copy body, state).
    std::vector<std::vector<std::pair<btRigidBody*, BodySnapshot>>> snapshots;
    size_t stepsTaken = 0;
    int jointsSkipped = 0;
    PhysicsWorldImpl& game;

    explicit LockStepCopy(PhysicsWorldImpl& impl) : game(impl) {
        world.setGravity(impl.dynamics.getGravity());
        world.getSolverInfo() = impl.dynamics.getSolverInfo();
        impl.ShareCollisionRules(dispatcher, broadphase);
        world.setForceUpdateAllAabbs(false);
        snapshots.resize(8);
        for (auto& s : snapshots) s.reserve(4096);
        Follow();
    }
    ~LockStepCopy() {
        for (auto& [src, e] : joints) world.removeConstraint(e.joint.get());
        for (auto& [src, e] : objects) {
            if (auto* rb = btRigidBody::upcast(e.object.get()))
                world.removeRigidBody(rb);
            else
                world.removeCollisionObject(e.object.get());
        }
    }

    /// Untimed: the game's objects and joints come and go, change layer.
    void Follow() {
        solverIterations = game.solverIterations;
        for (auto& [src, e] : objects) e.seen = false;
        const btCollisionObjectArray& all = game.dynamics.getCollisionObjectArray();
        for (int i = 0; i < all.size(); ++i) {
            const btCollisionObject* o = all[i];
            auto it = objects.find(o);
            const btRigidBody* rb = btRigidBody::upcast(o);
            // A recycled address may now hold another object.
            if (it != objects.end() && it->second.object->getUserPointer() != o->getUserPointer()) {
                Drop(it->first);
                it = objects.end();
            }
            if (it == objects.end()) {
                Entry e;
                if (rb)
                    e.object = CloneBody(*rb, false);
                else
                    e.object = CloneStatic(*o);
                it = objects.emplace(o, std::move(e)).first;
            }
            it->second.seen = true;
            btCollisionObject& copy = *it->second.object;
            const btBroadphaseProxy* from = o->getBroadphaseHandle();
            btBroadphaseProxy* to = copy.getBroadphaseHandle();
            if (to->m_collisionFilterGroup != from->m_collisionFilterGroup ||
                to->m_collisionFilterMask != from->m_collisionFilterMask) {
                to->m_collisionFilterGroup = from->m_collisionFilterGroup;
                to->m_collisionFilterMask = from->m_collisionFilterMask;
                world.refreshBroadphaseProxy(&copy);
            }
            if (!rb) copy.setWorldTransform(o->getWorldTransform());
        }
        for (auto& [src, e] : joints) e.seen = false;
        for (int i = 0; i < game.dynamics.getNumConstraints(); ++i) {
            const btTypedConstraint* c = game.dynamics.getConstraint(i);
            auto it = joints.find(c);
            if (it == joints.end()) {
                btRigidBody* a = CopyOf(c->getRigidBodyA());
                btRigidBody* b = CopyOf(c->getRigidBodyB());
                JointEntry e;
                e.joint = a && b ? CloneJoint(*c, *a, *b) : nullptr;
                if (!e.joint) {
                    ++jointsSkipped;
                    continue;
                }
                world.addConstraint(e.joint.get(), !c->getRigidBodyA().checkCollideWith(&c->getRigidBodyB()));
                it = joints.emplace(c, std::move(e)).first;
            }
            it->second.seen = true;
            it->second.joint->setEnabled(c->isEnabled());
        }
        for (auto it = joints.begin(); it != joints.end();) {
            if (it->second.seen) {
                ++it;
                continue;
            }
            world.removeConstraint(it->second.joint.get());
            it = joints.erase(it);
        }
        std::vector<const btCollisionObject*> gone;
        for (auto& [src, e] : objects)
            if (!e.seen) gone.push_back(src);
        for (const btCollisionObject* o : gone) Drop(o);
        stepsTaken = 0;
    }

    btRigidBody* CopyOf(const btRigidBody& rb) {
        if (&rb == &btTypedConstraint::getFixedBody()) return &btTypedConstraint::getFixedBody();
        auto it = objects.find(&rb);
        return it == objects.end() ? nullptr : btRigidBody::upcast(it->second.object.get());
    }

    void Drop(const btCollisionObject* src) {
        auto it = objects.find(src);
        if (it == objects.end()) return;
        btCollisionObject* copy = it->second.object.get();
        for (auto j = joints.begin(); j != joints.end();) {
            const btTypedConstraint& c = *j->second.joint;
            if (&c.getRigidBodyA() == copy || &c.getRigidBodyB() == copy) {
                world.removeConstraint(j->second.joint.get());
                j = joints.erase(j);
            } else {
                ++j;
            }
        }
        if (auto* rb = btRigidBody::upcast(copy))
            world.removeRigidBody(rb);
        else
            world.removeCollisionObject(copy);
        objects.erase(it);
    }

    /// In the game's pre-tick: what the game handed Bullet for this step. Reads only live objects.
    void TakeSnapshot() {
        if (stepsTaken >= snapshots.size()) return;
        auto& list = snapshots[stepsTaken++];
        list.clear();
        const btCollisionObjectArray& all = game.dynamics.getCollisionObjectArray();
        for (int i = 0; i < all.size(); ++i) {
            const btRigidBody* rb = btRigidBody::upcast(all[i]);
            if (!rb) continue;
            auto it = objects.find(rb);
            if (it == objects.end()) continue;
            list.emplace_back(
                btRigidBody::upcast(it->second.object.get()),
                BodySnapshot{rb->getWorldTransform(), rb->getInterpolationWorldTransform(),
                             rb->getLinearVelocity(), rb->getAngularVelocity(), rb->getLinearFactor(),
                             rb->getAngularFactor(), rb->getActivationState(), rb->getDeactivationTime(),
                             rb->getCollisionFlags(), rb->getInvMass()});
        }
    }

    /// Untimed: puts the copy where the game was at the start of step `i` of this frame.
    void Apply(size_t i) {
        for (auto& [rb, s] : snapshots[std::min(i, snapshots.size() - 1)]) {
            if (rb->getCollisionFlags() != s.collisionFlags || rb->getInvMass() != s.invMass) {
                // Kinematic or mass changes need the body out of the world and back.
                btBroadphaseProxy* proxy = rb->getBroadphaseHandle();
                const int group = proxy->m_collisionFilterGroup, mask = proxy->m_collisionFilterMask;
                world.removeRigidBody(rb);
                rb->setCollisionFlags(s.collisionFlags);
                const btVector3 inertia = rb->getLocalInertia();
                const float mass = rb->getInvMass() > 0 ? 1.0f / rb->getInvMass() : 0.0f;
                const float newMass = s.invMass > 0 ? 1.0f / s.invMass : 0.0f;
                rb->setMassProps(newMass, mass > 0 ? inertia * (newMass / mass) : inertia);
                world.addRigidBody(rb, group, mask);
            }
            rb->setWorldTransform(s.pose);
            rb->setInterpolationWorldTransform(s.interpolation);
            rb->setLinearVelocity(s.linear);
            rb->setAngularVelocity(s.angular);
            rb->setLinearFactor(s.linearFactor);
            rb->setAngularFactor(s.angularFactor);
            rb->forceActivationState(s.activation);
            rb->setDeactivationTime(s.deactivationTime);
        }
    }
};

/// The floor: the game's enemies and props as plain dynamic bodies (grab points and the player
/// left out) on the level's statics, joints as in the game, taken once after the warm-up.
struct PhysicsFloor : BulletScene<btDiscreteDynamicsWorld> {
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;

    static bool IsEnemyOrProp(const Rigidbody& body) {
        Node* node = body.node();
        if (node->GetComponentInParent<GrabPoint>()) return false;
        return node->GetComponentInParent<Enemy>() || node->GetComponentInParent<ThrowableObject>();
    }

    explicit PhysicsFloor(PhysicsWorldImpl& game) {
        solverIterations = game.solverIterations;
        world.setGravity(ToBt(game.gravity));
        std::unordered_map<const btRigidBody*, btRigidBody*> map;
        const btCollisionObjectArray& all = game.dynamics.getCollisionObjectArray();
        for (int i = 0; i < all.size(); ++i) {
            const btCollisionObject* o = all[i];
            if (const btRigidBody* rb = btRigidBody::upcast(o)) {
                const auto* body = static_cast<const Rigidbody*>(rb->getUserPointer());
                if (!body || !rb->hasContactResponse() || !IsEnemyOrProp(*body)) continue;
                bodies.push_back(CloneBody(*rb, true));
                map.emplace(rb, bodies.back().get());
            } else if (!o->getUserPointer() && o->hasContactResponse()) {
                statics.push_back(CloneStatic(*o));
            }
        }
        for (int i = 0; i < game.dynamics.getNumConstraints(); ++i) {
            const btTypedConstraint* c = game.dynamics.getConstraint(i);
            auto a = map.find(&c->getRigidBodyA());
            auto b = map.find(&c->getRigidBodyB());
            if (a == map.end() || b == map.end()) continue;
            if (auto copy = CloneJoint(*c, *a->second, *b->second)) {
                copy->setOverrideNumSolverIterations(-1);
                world.addConstraint(copy.get(), !c->getRigidBodyA().checkCollideWith(&c->getRigidBodyB()));
                joints.push_back(std::move(copy));
            }
        }
    }
    ~PhysicsFloor() {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& s : statics) world.removeCollisionObject(s.get());
    }
};

// Measuring -----------------------------------------------------------------------------------------

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

double Ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

/// One measured run: its counters and timed seconds, or why it could not run.
struct Measurement {
    std::map<std::string, double> counters;
    double seconds = 0;
    std::string error;
};

Measurement MeasureBusyLevel(int enemies, uint64_t seed) {
    Measurement m;
    {
        Game game(enemies, seed);
        if (!game.main) {
            m.error = "the scene Scenes/Main did not load";
            return m;
        }
        for (int i = 0; i < kWarmupFrames; ++i) game.world->Frame(kFrameTime);
        if (!game.Playing()) {
            m.error = "Levels/Bench_Busy is not playing after the warm-up";
            return m;
        }
        PhysicsWorldImpl& physics = game.Physics();
        physics.Flush();
        LockStepCopy copy(physics);
        PhysicsFloor floor(physics);
        std::vector<double> gameMs(kFrames);
        std::vector<uint64_t> allocs(kFrames);
        std::vector<char> quiet(kFrames);
        double copyMs = 0, floorMs = 0;
        int steps = 0;
        TickTimer gameTicks, copyTicks, floorTicks;
        gameTicks.onPre = [&copy] { copy.TakeSnapshot(); };
        gameTicks.Install(physics.dynamics);
        copyTicks.Install(copy.world);
        floorTicks.Install(floor.world);
        const int killsBefore = Main::user ? Main::user->killCount : 0;
        const int pressesBefore = game.bot->Presses();
        const uint64_t hitsBefore = game.Hits();

        const bool recordStacks = std::getenv("FLING_ALLOC_STACKS") != nullptr;
        if (recordStacks) {
            void* probe[1];
            backtrace(probe, 1);  // loads the unwinder before recording starts
            gStackCount = 0;
        }
        // Lock-step, so that machine noise falls on all three alike.
        for (int f = 0; f < kFrames; ++f) {
            const double fixedBefore = Time::FixedTime();
            const double untimedBefore = gameTicks.untimedMs;
            const int killsAtStart = Main::user ? Main::user->killCount : 0;
            const int pressesAtStart = game.bot->Presses();
            const size_t bodiesAtStart = physics.bodies.size();
            const uint64_t nodesAtStart = game.world->NodesCreated();
            const uint64_t hitsAtStart = game.Hits();
            const uint64_t a0 = Allocations();
            const auto t0 = std::chrono::steady_clock::now();
            gFrame = f;
            gRecordStacks = recordStacks;
            game.world->Frame(kFrameTime);
            gRecordStacks = false;
            const auto t1 = std::chrono::steady_clock::now();
            allocs[f] = Allocations() - a0;
            quiet[f] = (Main::user ? Main::user->killCount : 0) == killsAtStart &&
                       game.bot->Presses() == pressesAtStart && physics.bodies.size() == bodiesAtStart &&
                       game.world->NodesCreated() == nodesAtStart && game.Hits() == hitsAtStart;
            gameMs[f] = Ms(t0, t1) - (gameTicks.untimedMs - untimedBefore);
            const int frameSteps =
                static_cast<int>(std::lround((Time::FixedTime() - fixedBefore) / kFixedDt));
            for (int s = 0; s < frameSteps; ++s) {
                copy.Apply(static_cast<size_t>(s));
                const double copyUntimed = copyTicks.untimedMs, floorUntimed = floorTicks.untimedMs;
                const auto c0 = std::chrono::steady_clock::now();
                copy.Step();
                const auto c1 = std::chrono::steady_clock::now();
                floor.Step();
                copyMs += Ms(c0, c1) - (copyTicks.untimedMs - copyUntimed);
                floorMs += Ms(c1, std::chrono::steady_clock::now()) - (floorTicks.untimedMs - floorUntimed);
            }
            copy.Follow();
            steps += frameSteps;
        }
        physics.dynamics.setInternalTickCallback(nullptr, nullptr, true);
        physics.dynamics.setInternalTickCallback(nullptr, nullptr, false);
        if (recordStacks) PrintAllocStacks(quiet);
        const bool stillPlaying = game.Playing();
        const int kills = (Main::user ? Main::user->killCount : 0) - killsBefore;
        const int presses = game.bot->Presses() - pressesBefore;

        double gameTotal = 0;
        uint64_t allocTotal = 0;
        int framesWithAllocs = 0, quietFrames = 0, quietFramesWithAllocs = 0;
        uint64_t quietAllocs = 0;
        for (int f = 0; f < kFrames; ++f) {
            gameTotal += gameMs[f];
            allocTotal += allocs[f];
            framesWithAllocs += allocs[f] > 0;
            if (!quiet[f]) continue;
            ++quietFrames;
            quietAllocs += allocs[f];
            quietFramesWithAllocs += allocs[f] > 0;
        }
        const double perStep = 1.0 / std::max(1, steps);
        m.seconds = (gameTotal + copyMs + floorMs) / 1000.0;
        m.counters["game_ms_per_frame"] = gameTotal / kFrames;
        m.counters["game_p95_ms"] = Percentile(gameMs, 0.95);
        m.counters["game_bullet_ms_per_frame"] = gameTicks.ms / kFrames;
        m.counters["copy_ms_per_frame"] = copyMs / kFrames;
        m.counters["floor_ms_per_frame"] = floorMs / kFrames;
        // Contacts and awake bodies per step of each side: the game and its copy must agree.
        m.counters["game_contacts"] = static_cast<double>(gameTicks.contacts) * perStep;
        m.counters["copy_contacts"] = static_cast<double>(copyTicks.contacts) * perStep;
        m.counters["floor_contacts"] = static_cast<double>(floorTicks.contacts) * perStep;
        m.counters["game_awake"] = static_cast<double>(gameTicks.awake) * perStep;
        m.counters["copy_awake"] = static_cast<double>(copyTicks.awake) * perStep;
        m.counters["floor_awake"] = static_cast<double>(floorTicks.awake) * perStep;
        m.counters["allocs_per_frame"] = static_cast<double>(allocTotal) / kFrames;
        m.counters["frames_with_allocs"] = framesWithAllocs;
        m.counters["quiet_frames"] = quietFrames;
        m.counters["quiet_allocs"] = static_cast<double>(quietAllocs);
        m.counters["quiet_frames_with_allocs"] = quietFramesWithAllocs;
        m.counters["steps"] = steps;
        m.counters["bodies"] = static_cast<double>(physics.bodies.size());
        m.counters["joints"] = physics.dynamics.getNumConstraints();
        m.counters["copy_joints_skipped"] = copy.jointsSkipped;
        m.counters["kills"] = kills;
        m.counters["presses"] = presses;
        m.counters["hits"] = static_cast<double>(game.Hits() - hitsBefore);
        if (!stillPlaying) m.error = "the busy level ended before the last measured frame";
    }
    return m;
}

/// Runs `measure` in a child process: each enemy count plays from the executable's start-up
/// state, as the game's statics (the player's data, A/B groups, loaded templates) would otherwise
/// carry one count's play into the next and change how it plays.
Measurement InFreshProcess(const std::function<Measurement()>& measure) {
    int fds[2];
    if (pipe(fds) != 0) return Measurement{{}, 0, "no pipe to a measuring process"};
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0) return Measurement{{}, 0, "the measuring process did not start"};
    if (pid == 0) {
        close(fds[0]);
        const Measurement m = measure();
        std::string out = "seconds " + std::to_string(m.seconds) + "\n";
        for (const auto& [name, value] : m.counters) out += name + " " + std::to_string(value) + "\n";
        if (!m.error.empty()) out += "error " + m.error + "\n";
        for (size_t done = 0; done < out.size();) {
            const ssize_t n = write(fds[1], out.data() + done, out.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        std::fflush(stdout);
        _exit(0);
    }
    close(fds[1]);
    std::string in;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) in.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    Measurement m;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) m.error = "the measuring process died";
    std::istringstream lines(in);
    for (std::string name; lines >> name;) {
        if (name == "error") {
            std::getline(lines >> std::ws, m.error);
        } else if (name == "seconds") {
            lines >> m.seconds;
        } else {
            lines >> m.counters[name];
        }
    }
    return m;
}

/// The bot's play is chaotic: a different seed piles the ragdolls differently, and how much of a
/// pile sleeps decides most of a run's physics cost. So each enemy count plays once per seed and
/// its figures are those of the seeds together (times summed, other counters averaged).
constexpr uint64_t kSeeds[] = {1, 2, 3};

void BM_BusyLevel(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::map<std::string, double> sum;
        double seconds = 0;
        std::vector<double> floorRatios;
        for (uint64_t seed : kSeeds) {
            const Measurement m = InFreshProcess([enemies, seed] { return MeasureBusyLevel(enemies, seed); });
            if (!m.error.empty()) {
                state.SkipWithError((m.error + " (seed " + std::to_string(seed) + ")").c_str());
                return;
            }
            for (const auto& [name, value] : m.counters) sum[name] += value;
            seconds += m.seconds;
            const double floorMs = m.counters.at("floor_ms_per_frame");
            floorRatios.push_back(floorMs > 0 ? m.counters.at("game_ms_per_frame") / floorMs : 0);
        }
        const double n = static_cast<double>(std::size(kSeeds));
        for (const auto& [name, value] : sum) state.counters[name] = value / n;
        const double gameMs = sum["game_ms_per_frame"], copyMs = sum["copy_ms_per_frame"];
        const double floorMs = sum["floor_ms_per_frame"];
        const std::string floorRatio = "floor_ratio_" + std::to_string(enemies);
        state.counters["copy_ratio"] = copyMs > 0 ? gameMs / copyMs : 0;
        state.counters[floorRatio] = floorMs > 0 ? gameMs / floorMs : 0;
        for (size_t i = 0; i < floorRatios.size(); ++i)
            state.counters["floor_ratio_seed" + std::to_string(kSeeds[i])] = floorRatios[i];
        state.SetIterationTime(seconds);
        std::printf("%s=%.3f\ncopy_ratio_%d=%.3f\nallocs_per_frame_%d=%.4f\nquiet_allocs_%d=%.1f\n",
                    floorRatio.c_str(), state.counters[floorRatio].value, enemies,
                    state.counters["copy_ratio"].value, enemies, state.counters["allocs_per_frame"].value,
                    enemies, state.counters["quiet_allocs"].value);
    }
}

BENCHMARK(BM_BusyLevel)
    ->ArgName("enemies")
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Arg(80)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
