// The whole game on a busy level (Levels/Bench_Busy: 20 enemies, 20 props, two barrels that blow up
// and a vase that shatters once a chosen enemy is thrown mid-run, the bot playing) for
// 3,000 headless frames, against Bullet alone stepping a plain copy of the same bodies, shapes and
// joints in the same run. The copy replays what the game moved by hand (kinematic and frozen
// bodies, layer changes) frame by frame, so both step the same scene; only Bullet's own step is
// timed on the copy. Also counts heap allocations per frame (operator new and Bullet's allocator).
// Targets: game frame <= 1.3 x Bullet alone, no allocation per frame in steady play.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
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
#include "engine/platform/platform_settings.h"
#include "game/flow/level.h"
#include "game/flow/main.h"
#include "game/register_game_components.h"

// Allocation counting -------------------------------------------------------------------------------

namespace {
std::atomic<uint64_t> gNews{0};
std::atomic<uint64_t> gBulletAllocs{0};

void* Allocate(std::size_t size) {
    gNews.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* AllocateAligned(std::size_t size, std::align_val_t align) {
    gNews.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = std::max(static_cast<std::size_t>(align), sizeof(void*));
    return std::aligned_alloc(a, (size + a - 1) / a * a);
}
void* BulletAllocate(std::size_t size) {
    gBulletAllocs.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
// Out of line: with operator delete inlined, GCC would take free() after operator new for a mismatch.
[[gnu::noinline]] void Release(void* p) {
    std::free(p);
}
void BulletFree(void* p) {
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
    return gNews.load(std::memory_order_relaxed) + gBulletAllocs.load(std::memory_order_relaxed);
}

// The game --------------------------------------------------------------------------------------------

/// The executable's headless start-up with the busy level placed under Main, so Main plays it first.
struct Game {
    std::string dataDir;
    std::unique_ptr<World> world;
    Main* main = nullptr;
    AutoplayBot* bot = nullptr;

    Game() {
        std::string pattern = (std::filesystem::temp_directory_path() / "fling-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dataDir = pattern;
        Log::SetEcho(false);
        Random::InitState(1);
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
        if (main) Instantiate(*world, "Levels/Bench_Busy", main->node());
        bot = &world->System<AutoplayBot>();
    }
    ~Game() {
        world.reset();
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
    }
    bool Playing() const { return main && main->level && main->level->node()->Name() == "Bench_Busy"; }
    PhysicsWorldImpl& Physics() { return world->System<PhysicsWorld>().Impl(); }
};

/// Time spent inside Bullet's internal steps of a world (between its pre- and post-tick callbacks),
/// and the contact points they ended with.
struct TickTimer {
    std::chrono::steady_clock::time_point start;
    double ms = 0;
    int64_t contacts = 0;

    void Install(btDynamicsWorld& world) {
        world.setInternalTickCallback(&TickTimer::Pre, this, true);
        world.setInternalTickCallback(&TickTimer::Post, this, false);
    }
    static void Pre(btDynamicsWorld* world, btScalar) {
        static_cast<TickTimer*>(world->getWorldUserInfo())->start = std::chrono::steady_clock::now();
    }
    static void Post(btDynamicsWorld* world, btScalar) {
        auto* t = static_cast<TickTimer*>(world->getWorldUserInfo());
        t->ms +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t->start).count();
        btDispatcher* d = world->getDispatcher();
        for (int i = 0; i < d->getNumManifolds(); ++i)
            t->contacts += d->getManifoldByIndexInternal(i)->getNumContacts();
    }
};

// Bullet alone ----------------------------------------------------------------------------------------

bool IsDriven(const btRigidBody& rb) {
    return rb.isKinematicObject() || (rb.getLinearFactor().isZero() && rb.getAngularFactor().isZero());
}

struct BulletCopy {
    /// The layer's pair rule (no static or kinematic pairs without a trigger, nothing within a body);
    /// it reads only identities and flags, which the copies carry over. Outlives the broadphase.
    PairFilter pairFilter;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    /// The game body each copy stands for, by index into `bodies`.
    std::vector<Ref<Rigidbody>> sources;
    std::vector<uint8_t> inWorld;
    std::vector<btVector3> freeLinearFactor, freeAngularFactor;
    int skippedJoints = 0;
    int solverIterations = 7;

    explicit BulletCopy(Game& game) {
        PhysicsWorldImpl& impl = game.Physics();
        impl.Flush();
        solverIterations = impl.solverIterations;
        world.setGravity(ToBt(impl.gravity));
        world.setForceUpdateAllAabbs(false);
        world.getSolverInfo().m_numIterations = solverIterations;
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
        std::vector<std::pair<const btRigidBody*, btRigidBody*>> map;
        const btCollisionObjectArray& objects = impl.dynamics.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            const btCollisionObject* o = objects[i];
            const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
            const int group = proxy ? proxy->m_collisionFilterGroup : 1;
            const int mask = proxy ? proxy->m_collisionFilterMask : -1;
            btCollisionShape* shape = Clone(o->getCollisionShape());
            if (const btRigidBody* src = btRigidBody::upcast(o)) {
                map.emplace_back(src, CloneBody(*src, shape, group, mask));
            } else {
                auto copy = std::make_unique<btCollisionObject>();
                copy->setCollisionShape(shape);
                copy->setWorldTransform(o->getWorldTransform());
                copy->setCollisionFlags(o->getCollisionFlags());
                copy->setFriction(o->getFriction());
                copy->setRestitution(o->getRestitution());
                copy->forceActivationState(o->getActivationState());
                copy->setUserPointer(o->getUserPointer());
                copy->setUserIndex(o->getUserIndex());
                world.addCollisionObject(copy.get(), group, mask);
                statics.push_back(std::move(copy));
            }
        }
        auto find = [&map](const btRigidBody& rb) -> btRigidBody* {
            for (auto& [src, copy] : map)
                if (src == &rb) return copy;
            return &btTypedConstraint::getFixedBody();
        };
        for (int i = 0; i < impl.dynamics.getNumConstraints(); ++i) {
            btTypedConstraint* c = impl.dynamics.getConstraint(i);
            std::unique_ptr<btTypedConstraint> copy =
                CloneJoint(*c, *find(c->getRigidBodyA()), *find(c->getRigidBodyB()));
            if (!copy) {
                ++skippedJoints;
                continue;
            }
            copy->setOverrideNumSolverIterations(c->getOverrideNumSolverIterations());
            copy->setBreakingImpulseThreshold(c->getBreakingImpulseThreshold());
            world.addConstraint(copy.get(), !c->getRigidBodyA().checkCollideWith(&c->getRigidBodyB()));
            joints.push_back(std::move(copy));
        }
    }
    ~BulletCopy() {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (size_t i = 0; i < bodies.size(); ++i)
            if (inWorld[i]) world.removeRigidBody(bodies[i].get());
        for (auto& s : statics) world.removeCollisionObject(s.get());
    }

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

    btRigidBody* CloneBody(const btRigidBody& src, btCollisionShape* shape, int group, int mask) {
        const float mass = src.getInvMass() > 0 ? 1.0f / src.getInvMass() : 0.0f;
        const btVector3 inv = src.getInvInertiaDiagLocal();
        const btVector3 inertia(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                                inv.z() > 0 ? 1 / inv.z() : 0);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = src.getWorldTransform();
        info.m_friction = src.getFriction();
        info.m_restitution = src.getRestitution();
        auto body = std::make_unique<btRigidBody>(info);
        body->setFlags(0);
        body->setCollisionFlags(src.getCollisionFlags());
        body->setLinearFactor(src.getLinearFactor());
        body->setAngularFactor(src.getAngularFactor());
        body->setSleepingThresholds(src.getLinearSleepingThreshold(), src.getAngularSleepingThreshold());
        body->setLinearVelocity(src.getLinearVelocity());
        body->setAngularVelocity(src.getAngularVelocity());
        body->setCcdMotionThreshold(src.getCcdMotionThreshold());
        body->setCcdSweptSphereRadius(src.getCcdSweptSphereRadius());
        body->setUserPointer(src.getUserPointer());
        body->setUserIndex(src.getUserIndex());
        auto* rigidbody = static_cast<Rigidbody*>(src.getUserPointer());
        if (rigidbody) {
            // Bullet's damping per second that equals the layer's v *= 1 / (1 + drag dt) per step.
            auto damping = [](float drag) {
                return 1.0f - std::pow(1.0f / (1.0f + drag * kFixedDt), 1.0f / kFixedDt);
            };
            body->setDamping(damping(rigidbody->Drag()), damping(rigidbody->AngularDrag()));
            if (!rigidbody->UseGravity()) body->setFlags(BT_DISABLE_WORLD_GRAVITY);
        }
        world.addRigidBody(body.get(), group, mask);
        if (rigidbody && !rigidbody->UseGravity()) body->setGravity(btVector3(0, 0, 0));
        body->forceActivationState(src.getActivationState());
        sources.emplace_back(rigidbody);
        inWorld.push_back(1);
        // A body frozen at the copy's start gets the layer's usual freedom once the game frees it.
        const bool frozen = IsDriven(src) && !src.isKinematicObject();
        freeLinearFactor.push_back(frozen ? btVector3(1, 1, 1) : src.getLinearFactor());
        freeAngularFactor.push_back(frozen ? btVector3(1, 1, 1) : src.getAngularFactor());
        bodies.push_back(std::move(body));
        return bodies.back().get();
    }

    static std::unique_ptr<btTypedConstraint> CloneJoint(btTypedConstraint& c, btRigidBody& a,
                                                         btRigidBody& b) {
        switch (c.getConstraintType()) {
            case CONETWIST_CONSTRAINT_TYPE: {
                auto& s = static_cast<btConeTwistConstraint&>(c);
                auto copy = std::make_unique<btConeTwistConstraint>(a, b, s.getAFrame(), s.getBFrame());
                copy->setLimit(s.getSwingSpan1(), s.getSwingSpan2(), s.getTwistSpan(), s.getLimitSoftness(),
                               s.getBiasFactor(), s.getRelaxationFactor());
                copy->setDamping(s.getDamping());
                return copy;
            }
            case D6_SPRING_2_CONSTRAINT_TYPE:
            case FIXED_CONSTRAINT_TYPE: {
                auto& s = static_cast<btGeneric6DofSpring2Constraint&>(c);
                auto copy = std::make_unique<btGeneric6DofSpring2Constraint>(
                    a, b, s.getFrameOffsetA(), s.getFrameOffsetB(), s.getRotationOrder());
                *copy->getTranslationalLimitMotor() = *s.getTranslationalLimitMotor();
                for (int i = 0; i < 3; ++i) *copy->getRotationalLimitMotor(i) = *s.getRotationalLimitMotor(i);
                return copy;
            }
            default:
                return nullptr;
        }
    }

    size_t BodyCount() const { return bodies.size(); }

    /// Repeats what the game did to its bodies by hand this frame: poses of kinematic and frozen
    /// bodies, layer changes, bodies leaving and coming back. Not timed: Bullet alone gets them as input.
    void Follow() {
        for (size_t i = 0; i < bodies.size(); ++i) {
            const Rigidbody* rigidbody = sources[i].Get();
            const BodyState* state = rigidbody ? rigidbody->State() : nullptr;
            btRigidBody& rb = *bodies[i];
            if (!state || !state->inWorld) {
                if (inWorld[i]) world.removeRigidBody(&rb);
                inWorld[i] = 0;
                continue;
            }
            const btRigidBody& src = *state->rb;
            const btBroadphaseProxy* from = src.getBroadphaseHandle();
            if (!inWorld[i]) {
                world.addRigidBody(&rb, from->m_collisionFilterGroup, from->m_collisionFilterMask);
                inWorld[i] = 1;
            }
            btBroadphaseProxy* proxy = rb.getBroadphaseHandle();
            if (proxy->m_collisionFilterGroup != from->m_collisionFilterGroup ||
                proxy->m_collisionFilterMask != from->m_collisionFilterMask) {
                proxy->m_collisionFilterGroup = from->m_collisionFilterGroup;
                proxy->m_collisionFilterMask = from->m_collisionFilterMask;
                broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
            }
            if (IsDriven(src)) {
                const btTransform& t = src.getWorldTransform();
                // Still bodies stay as they are, so they may sleep as the game's do.
                if (t == rb.getWorldTransform() && rb.getLinearFactor().isZero()) continue;
                if (!rb.isKinematicObject()) {
                    rb.setLinearFactor(btVector3(0, 0, 0));
                    rb.setAngularFactor(btVector3(0, 0, 0));
                    rb.setInterpolationWorldTransform(t);
                }
                rb.setWorldTransform(t);
                rb.activate(true);
            } else if (rb.getLinearFactor().isZero() && !rb.isKinematicObject()) {
                rb.setLinearFactor(freeLinearFactor[i]);
                rb.setAngularFactor(freeAngularFactor[i]);
                rb.activate(true);
            }
        }
    }

    void Step() {
        world.getSolverInfo().m_numIterations = solverIterations;
        world.stepSimulation(kFixedDt, 0, kFixedDt);
    }
};

// Measuring -----------------------------------------------------------------------------------------

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

void BM_BusyLevel(benchmark::State& state) {
    btAlignedAllocSetCustom(BulletAllocate, BulletFree);
    for (auto _ : state) {
        Game game;
        if (!game.main) {
            state.SkipWithError("the scene Scenes/Main did not load");
            return;
        }
        for (int i = 0; i < kWarmupFrames; ++i) game.world->Frame(kFrameTime);
        if (!game.Playing()) {
            state.SkipWithError("Levels/Bench_Busy is not playing after the warm-up");
            return;
        }
        BulletCopy copy(game);
        std::vector<double> gameMs(kFrames);
        std::vector<uint64_t> allocs(kFrames);
        double bulletMs = 0;
        int steps = 0;
        TickTimer gameTicks, copyTicks;
        gameTicks.Install(game.Physics().dynamics);
        copyTicks.Install(copy.world);
        const int killsBefore = Main::user ? Main::user->killCount : 0;
        const int pressesBefore = game.bot->Presses();

        // Lock-step, so that machine noise falls on both alike.
        for (int f = 0; f < kFrames; ++f) {
            const double fixedBefore = Time::FixedTime();
            const uint64_t a0 = Allocations();
            const auto t0 = std::chrono::steady_clock::now();
            game.world->Frame(kFrameTime);
            const auto t1 = std::chrono::steady_clock::now();
            allocs[f] = Allocations() - a0;
            gameMs[f] = std::chrono::duration<double, std::milli>(t1 - t0).count();
            const int frameSteps =
                static_cast<int>(std::lround((Time::FixedTime() - fixedBefore) / kFixedDt));
            copy.Follow();
            const auto t2 = std::chrono::steady_clock::now();
            for (int s = 0; s < frameSteps; ++s) copy.Step();
            bulletMs +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t2).count();
            steps += frameSteps;
        }
        game.Physics().dynamics.setInternalTickCallback(nullptr, nullptr, true);
        game.Physics().dynamics.setInternalTickCallback(nullptr, nullptr, false);
        const bool stillPlaying = game.Playing();
        const int kills = (Main::user ? Main::user->killCount : 0) - killsBefore;
        const int presses = game.bot->Presses() - pressesBefore;

        double gameTotal = 0;
        uint64_t allocTotal = 0, allocLastHalf = 0;
        int framesWithAllocs = 0;
        for (int f = 0; f < kFrames; ++f) {
            gameTotal += gameMs[f];
            allocTotal += allocs[f];
            if (f >= kFrames / 2) allocLastHalf += allocs[f];
            framesWithAllocs += allocs[f] > 0;
        }
        state.SetIterationTime((gameTotal + bulletMs) / 1000.0);
        state.counters["game_ms_per_frame"] = gameTotal / kFrames;
        state.counters["game_p95_ms"] = Percentile(gameMs, 0.95);
        // The game's own Bullet steps, and their contacts against the copy's: how far the two diverge.
        state.counters["game_bullet_ms_per_frame"] = gameTicks.ms / kFrames;
        state.counters["game_contacts_per_step"] =
            static_cast<double>(gameTicks.contacts) / std::max(1, steps);
        state.counters["bullet_ms_per_frame"] = bulletMs / kFrames;
        state.counters["bullet_contacts_per_step"] =
            static_cast<double>(copyTicks.contacts) / std::max(1, steps);
        state.counters["ratio"] = bulletMs > 0 ? gameTotal / bulletMs : 0;
        state.counters["allocs_per_frame"] = static_cast<double>(allocTotal) / kFrames;
        state.counters["allocs_per_frame_last_half"] =
            static_cast<double>(allocLastHalf) / (kFrames - kFrames / 2);
        state.counters["frames_with_allocs"] = framesWithAllocs;
        state.counters["steps"] = steps;
        state.counters["bodies"] = static_cast<double>(copy.BodyCount());
        state.counters["joints"] = static_cast<double>(copy.joints.size());
        state.counters["joints_skipped"] = copy.skippedJoints;
        state.counters["kills"] = kills;
        state.counters["presses"] = presses;
        if (!stillPlaying) state.SkipWithError("the busy level ended before the last measured frame");
    }
}

BENCHMARK(BM_BusyLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
