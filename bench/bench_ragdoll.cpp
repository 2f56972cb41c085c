// 20 humanoid ragdolls (11 bodies, 10 character joints each) fall onto a floor and settle over 600
// steps of 0.02 s. Measures our physics layer stepping through World::Frame (pose sync, drag,
// contact callbacks to a listener on every part) against Bullet alone stepping the same bodies,
// shapes and joints built directly. Target: ours <= 1.15 x Bullet alone.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace {

// Builds the same pile of ragdolls twice from one table of parts, once as nodes and components and
// once as raw Bullet objects, and times each step of both. OurScene and BulletScene offer the same
// Step and Awake, so the Run template can drive either: it builds a fresh scene, times 600 steps
// one by one and returns mean, 95th percentile and bodies still awake. Report turns that into
// counters for one scene, while the ratio benchmark runs both scenes in every iteration. The
// comparison holds only while both scenes keep the same masses, shapes, limits and solver
// settings.
constexpr int kRagdolls = 20;
constexpr int kSteps = 600;
constexpr float kDt = 0.02f;
constexpr float kAngularDrag = 0.05f;
constexpr int kSolverIterations = 7;

enum class ShapeKind { Box, Sphere, Capsule };

/// One bone: its node sits at the joint with its parent; the shape hangs off it by `center`.
struct Part {
    // Index into kParts, or -1 for the root. A parent must come before its children, because both
    // scenes look it up among the parts already built in the same pass.
    int parent;
    Vec3 offset;  ///< node position relative to the parent's node (root: the ragdoll's origin)
    ShapeKind kind;
    Vec3 center;
    Vec3 size;  ///< box size, or (radius, height, direction) for capsules, (radius) for spheres
    float mass;
    Vec3 twistAxis;
    Vec3 swingAxis;
    // Degrees. Twist has separate low and high ends; each swing is one angle that applies to both
    // sides.
    float lowTwist, highTwist, swing1, swing2;
};

// Entries are filled by position, so the order of the fields in Part matters. Capsules here use
// only direction 0 (X, the arms) and 1 (Y, the legs).
const Part kParts[] = {
    /*0 pelvis*/ {-1,
                  {0, 1.0f, 0},
                  ShapeKind::Box,
                  {0, 0, 0},
                  {0.34f, 0.2f, 0.2f},
                  3,
                  {0, 1, 0},
                  {0, 0, 1},
                  0,
                  0,
                  0,
                  0},
    /*1 chest*/
    {0,
     {0, 0.1f, 0},
     ShapeKind::Box,
     {0, 0.22f, 0},
     {0.36f, 0.36f, 0.2f},
     3,
     {0, 1, 0},
     {0, 0, 1},
     -20,
     20,
     30,
     30},
    /*2 head*/
    {1,
     {0, 0.42f, 0},
     ShapeKind::Sphere,
     {0, 0.12f, 0},
     {0.12f, 0, 0},
     1,
     {0, 1, 0},
     {0, 0, 1},
     -40,
     40,
     30,
     30},
    /*3 upper arm L*/
    {1,
     {-0.2f, 0.32f, 0},
     ShapeKind::Capsule,
     {-0.15f, 0, 0},
     {0.06f, 0.32f, 0},
     1,
     {-1, 0, 0},
     {0, 0, 1},
     -30,
     60,
     70,
     40},
    /*4 lower arm L*/
    {3,
     {-0.3f, 0, 0},
     ShapeKind::Capsule,
     {-0.14f, 0, 0},
     {0.05f, 0.3f, 0},
     0.8f,
     {-1, 0, 0},
     {0, 1, 0},
     -10,
     80,
     10,
     10},
    /*5 upper arm R*/
    {1,
     {0.2f, 0.32f, 0},
     ShapeKind::Capsule,
     {0.15f, 0, 0},
     {0.06f, 0.32f, 0},
     1,
     {1, 0, 0},
     {0, 0, 1},
     -30,
     60,
     70,
     40},
    /*6 lower arm R*/
    {5,
     {0.3f, 0, 0},
     ShapeKind::Capsule,
     {0.14f, 0, 0},
     {0.05f, 0.3f, 0},
     0.8f,
     {1, 0, 0},
     {0, 1, 0},
     -10,
     80,
     10,
     10},
    /*7 thigh L*/
    {0,
     {-0.1f, -0.1f, 0},
     ShapeKind::Capsule,
     {0, -0.21f, 0},
     {0.08f, 0.44f, 1},
     1.5f,
     {0, -1, 0},
     {1, 0, 0},
     -20,
     20,
     60,
     30},
    /*8 shin L*/
    {7,
     {0, -0.43f, 0},
     ShapeKind::Capsule,
     {0, -0.21f, 0},
     {0.06f, 0.42f, 1},
     1.2f,
     {0, -1, 0},
     {1, 0, 0},
     -5,
     5,
     70,
     5},
    /*9 thigh R*/
    {0,
     {0.1f, -0.1f, 0},
     ShapeKind::Capsule,
     {0, -0.21f, 0},
     {0.08f, 0.44f, 1},
     1.5f,
     {0, -1, 0},
     {1, 0, 0},
     -20,
     20,
     60,
     30},
    /*10 shin R*/
    {9,
     {0, -0.43f, 0},
     ShapeKind::Capsule,
     {0, -0.21f, 0},
     {0.06f, 0.42f, 1},
     1.2f,
     {0, -1, 0},
     {1, 0, 0},
     -5,
     5,
     70,
     5},
};
constexpr int kPartCount = sizeof(kParts) / sizeof(kParts[0]);

/// Where ragdoll i starts: a 5 x 4 grid, lifted and tipped so each falls differently.
Vec3 RagdollOrigin(int i) {
    // i / 5 is an integer division that picks the row before 1.5 is taken off. For i = 7: x = (2 -
    // 2) * 2.5 = 0, y = 0.4 + 0.3 * 1 = 0.7, z = (1 - 1.5) * 2.5 = -1.25.
    return {(i % 5 - 2) * 2.5f, 0.4f + 0.3f * (i % 3), (i / 5 - 1.5f) * 2.5f};
}
Quat RagdollTilt(int i) {
    // The cycles of 7 and 4 differ in length, so no two of the 20 share both tilts. For i = 7 the
    // angles are 10, 259 and 30 degrees.
    return Math::Euler(10.0f + 13.0f * (i % 7), 37.0f * i, 20.0f * ((i % 4) - 1.5f));
}

/// Counts contacts so that the layer's callbacks are part of the measured cost.
class ContactCounter final : public Component {
public:
    void OnCollisionEnter(const Collision& c) override { count += c.ContactCount(); }
    void OnCollisionStay(const Collision& c) override { count += c.ContactCount(); }
    void OnCollisionExit(const Collision&) override { ++count; }
    int64_t count = 0;
};

// Our layer -----------------------------------------------------------------------------------------

struct OurScene {
    World world;
    std::vector<Rigidbody*> bodies;
    std::vector<ContactCounter*> counters;

    OurScene() {
        world.System<PhysicsWorld>().SetSolverIterations(kSolverIterations);
        Node* floor = world.CreateNode("Floor");
        // The box is 1 thick, so its top face lies at y = 0.
        floor->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        for (int r = 0; r < kRagdolls; ++r) {
            Node* root = world.CreateNode("Ragdoll");
            root->SetPosition(RagdollOrigin(r));
            root->SetRotation(RagdollTilt(r));
            Node* nodes[kPartCount];
            // Lives until the end of this pass of the loop, so it spans the creation of one
            // ragdoll's bones and joints.
            World::ConstructionScope scope(world);
            for (int p = 0; p < kPartCount; ++p) {
                const Part& part = kParts[p];
                Node* n = world.CreateNode("Bone", part.parent < 0 ? root : nodes[part.parent]);
                n->SetLocalPosition(part.offset);
                nodes[p] = n;
                if (part.kind == ShapeKind::Box) {
                    auto* c = n->AddComponent<BoxCollider>();
                    c->SetCenter(part.center);
                    c->SetSize(part.size);
                } else if (part.kind == ShapeKind::Sphere) {
                    auto* c = n->AddComponent<SphereCollider>();
                    c->SetCenter(part.center);
                    c->SetRadius(part.size.x);
                } else {
                    auto* c = n->AddComponent<CapsuleCollider>();
                    c->SetCenter(part.center);
                    c->SetRadius(part.size.x);
                    c->SetHeight(part.size.y);
                    c->SetDirection(static_cast<int>(part.size.z));
                }
                auto* rb = n->AddComponent<Rigidbody>();
                rb->SetMass(part.mass);
                rb->SetAngularDrag(kAngularDrag);
                // Only the parts go in, not the floor, so Awake can reach at most 20 * 11 = 220.
                bodies.push_back(rb);
                counters.push_back(n->AddComponent<ContactCounter>());
                if (part.parent >= 0) {
                    auto* j = n->AddComponent<CharacterJoint>();
                    // The parent's Rigidbody already exists, since parents come first in kParts.
                    j->SetConnectedBody(nodes[part.parent]->GetComponent<Rigidbody>());
                    j->SetAxis(part.twistAxis);
                    j->SetSwingAxis(part.swingAxis);
                    j->SetLowTwistLimit({part.lowTwist, 0, 0});
                    j->SetHighTwistLimit({part.highTwist, 0, 0});
                    j->SetSwing1Limit({part.swing1, 0, 0});
                    j->SetSwing2Limit({part.swing2, 0, 0});
                }
            }
        }
    }
    void Step() { world.Frame(kDt); }
    int Awake() const {
        int n = 0;
        for (Rigidbody* rb : bodies) n += !rb->IsSleeping();
        return n;
    }
};

// Bullet alone ----------------------------------------------------------------------------------------

btVector3 Bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion Bt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}

// Rotation whose X axis is the primary axis and whose Y is the secondary with its share along X
// removed; Z completes a right-handed set. The axes must be neither zero nor parallel, or a
// normalize divides by zero. Bullet takes the matrix row by row, so x, y and z end up as its
// columns. For the left upper arm, (-1, 0, 0) and (0, 0, 1) give Z = (0, 1, 0).
btMatrix3x3 Basis(Vec3 primary, Vec3 secondary) {
    Vec3 x = glm::normalize(primary);
    Vec3 y = glm::normalize(secondary - x * glm::dot(secondary, x));
    Vec3 z = glm::cross(x, y);
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

struct BulletScene {
    // Declaration order matters: the dispatcher needs config, and the world needs everything above
    // it. The world stores only raw pointers, so the three vectors below own the shapes, bodies
    // and joints.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;

    BulletScene() {
        // The same material model as our layer: frictions combine by their average.
        gCalculateCombinedFrictionCallback = [](const btCollisionObject* a, const btCollisionObject* b) {
            // Two surfaces of 0.6 give 0.6 this way, where Bullet's default product would give
            // 0.36. The callback is global to Bullet, so it stays set after this scene is
            // destroyed.
            return (a->getFriction() + b->getFriction()) * 0.5f;
        };
        world.setGravity(btVector3(0, -9.81f, 0));
        // Bounding boxes are then refreshed only for active objects, which saves work once
        // ragdolls sleep.
        world.setForceUpdateAllAabbs(false);
        world.getSolverInfo().m_numIterations = kSolverIterations;
        // Bullet takes half extents: this is the same 40 x 1 x 40 floor as in OurScene.
        auto floorShape = std::make_unique<btBoxShape>(btVector3(20, 0.5f, 20));
        AddBody(floorShape.get(), 0, btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        shapes.push_back(std::move(floorShape));
        // Bullet's damping per second that equals v *= 1 / (1 + drag dt) per step.
        float angularDamping = 1.0f - std::pow(1.0f / (1.0f + kAngularDrag * kDt), 1.0f / kDt);
        for (int r = 0; r < kRagdolls; ++r) {
            btTransform root(Bt(RagdollTilt(r)), Bt(RagdollOrigin(r)));
            btTransform nodes[kPartCount];
            btRigidBody* parts[kPartCount];
            for (int p = 0; p < kPartCount; ++p) {
                const Part& part = kParts[p];
                btTransform parentNode = part.parent < 0 ? root : nodes[part.parent];
                // Follows the bone hierarchy by hand, as the node tree does in OurScene: parent's
                // pose times the local offset.
                nodes[p] = parentNode * btTransform(btQuaternion::getIdentity(), Bt(part.offset));
                std::unique_ptr<btCollisionShape> shape;
                if (part.kind == ShapeKind::Box) {
                    shape = std::make_unique<btBoxShape>(Bt(part.size * 0.5f));
                } else if (part.kind == ShapeKind::Sphere) {
                    shape = std::make_unique<btSphereShape>(part.size.x);
                } else {
                    // The table gives the full height including both round caps, while Bullet
                    // wants only the straight section: 0.32 - 2 * 0.06 = 0.2 for an upper arm.
                    float cylinder = part.size.y - 2 * part.size.x;
                    if (part.size.z == 0)
                        shape = std::make_unique<btCapsuleShapeX>(part.size.x, cylinder);
                    else
                        shape = std::make_unique<btCapsuleShape>(part.size.x, cylinder);
                }
                // A Bullet body's origin is its centre of mass, so the body is placed at the
                // shape's centre rather than at the joint where the node sits.
                btTransform pose = nodes[p] * btTransform(btQuaternion::getIdentity(), Bt(part.center));
                parts[p] = AddBody(shape.get(), part.mass, pose);
                // Bullet scales velocity by (1 - damping)^dt. With drag 0.05 and dt 0.02 the
                // damping is about 0.0487, which gives 1 / 1.001 per step.
                parts[p]->setDamping(0, angularDamping);
                // Well under Bullet's defaults of 0.8 and 1.0, so a body has to be slower before
                // it may fall asleep.
                parts[p]->setSleepingThresholds(0.1f, 0.1f);
                shapes.push_back(std::move(shape));
                if (part.parent < 0) continue;
                // World pose of the joint: located at the bone's node, with X along the twist
                // axis, as the cone-twist constraint expects.
                btTransform joint(nodes[p].getBasis() * Basis(part.twistAxis, part.swingAxis),
                                  nodes[p].getOrigin());
                float low = part.lowTwist * Math::Deg2Rad, high = part.highTwist * Math::Deg2Rad;
                // Bullet's twist limit is symmetric about zero, so the parent's frame is turned to
                // the middle of the range. An upper arm's -30 to 60 degrees becomes a turn of 15
                // with a span of 45 either way.
                btTransform frameA = parts[part.parent]->getWorldTransform().inverse() * joint *
                                     btTransform(btQuaternion(btVector3(1, 0, 0), (low + high) * 0.5f));
                // Both frames are expressed relative to their body's centre, hence the inverse
                // poses.
                btTransform frameB = parts[p]->getWorldTransform().inverse() * joint;
                auto c =
                    std::make_unique<btConeTwistConstraint>(*parts[part.parent], *parts[p], frameA, frameB);
                c->setLimit(part.swing2 * Math::Deg2Rad, part.swing1 * Math::Deg2Rad, (high - low) * 0.5f);
                // true turns off collisions between the two joined bodies. Neighbours can overlap
                // by design: the left upper arm's capsule reaches x = -0.31 from its node while
                // the lower arm's begins at -0.29, and contacts there would fight the joint.
                world.addConstraint(c.get(), true);
                joints.push_back(std::move(c));
            }
        }
    }
    // Members are destroyed after this body runs, joints and bodies before the world, so the world
    // must let go of them first. Joints go before bodies because removing a joint still touches
    // both of its bodies.
    ~BulletScene() {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    // Creates a body, adds it to the world and keeps ownership in bodies. The returned pointer
    // stays valid as the vector grows, since only the unique_ptr moves. The shape is not owned
    // here; callers store it in shapes.
    btRigidBody* AddBody(btCollisionShape* shape, float mass, const btTransform& pose) {
        btVector3 inertia(0, 0, 0);
        // Mass 0 makes a static body in Bullet, and its inertia stays zero.
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = pose;
        info.m_friction = 0.6f;
        auto body = std::make_unique<btRigidBody>(info);
        // Clears the gyroscopic-force flag that Bullet sets on new bodies.
        body->setFlags(0);
        world.addRigidBody(body.get());
        bodies.push_back(std::move(body));
        return bodies.back().get();
    }
    // With 0 substeps Bullet advances by exactly one step of kDt, without its time accumulator, so
    // rounding can never cause a skipped or doubled step.
    void Step() { world.stepSimulation(kDt, 0, kDt); }
    int Awake() const {
        int n = 0;
        // bodies also holds the floor, which the inverse-mass test leaves out.
        for (auto& b : bodies) n += b->getInvMass() > 0 && b->isActive();
        return n;
    }
};

// Measuring -----------------------------------------------------------------------------------------

struct RunStats {
    double meanMs = 0, p95Ms = 0;
    int awake = 0;
};

// The scene is built before the clock starts, so construction and teardown are not measured.
template <class Scene>
RunStats Run() {
    Scene scene;
    std::vector<double> ms(kSteps);
    for (int i = 0; i < kSteps; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        scene.Step();
        auto t1 = std::chrono::steady_clock::now();
        ms[i] = std::chrono::duration<double, std::milli>(t1 - t0).count();
    }
    RunStats s;
    for (double m : ms) s.meanMs += m / kSteps;
    std::sort(ms.begin(), ms.end());
    // Needs the sorted list: index 600 * 95 / 100 = 570, with 29 slower steps above it.
    s.p95Ms = ms[kSteps * 95 / 100];
    s.awake = scene.Awake();
    return s;
}

template <class Scene>
void Report(benchmark::State& state) {
    RunStats total;
    for (auto _ : state) {
        RunStats s = Run<Scene>();
        // Reports stepping time only, in seconds: a mean of 0.5 ms over 600 steps is 0.3 s.
        state.SetIterationTime(s.meanMs * kSteps / 1000.0);
        total.meanMs += s.meanMs;
        // Across iterations the means are summed and later averaged, the 95th percentile keeps its
        // worst value, and awake keeps the last run's.
        total.p95Ms = std::max(total.p95Ms, s.p95Ms);
        total.awake = s.awake;
    }
    double n = static_cast<double>(state.iterations());
    state.counters["ms_per_step"] = total.meanMs / n;
    state.counters["p95_ms"] = total.p95Ms;
    state.counters["awake_at_end"] = total.awake;
}

void BM_RagdollOurLayer(benchmark::State& state) {
    Report<OurScene>(state);
}
void BM_RagdollBulletAlone(benchmark::State& state) {
    Report<BulletScene>(state);
}

/// Both in each iteration, alternating, so that machine noise hits both alike.
void BM_RagdollRatio(benchmark::State& state) {
    double ours = 0, bullet = 0;
    for (auto _ : state) {
        RunStats b = Run<BulletScene>();
        RunStats o = Run<OurScene>();
        bullet += b.meanMs;
        ours += o.meanMs;
        state.SetIterationTime((b.meanMs + o.meanMs) * kSteps / 1000.0);
    }
    double n = static_cast<double>(state.iterations());
    state.counters["ours_ms_per_step"] = ours / n;
    state.counters["bullet_ms_per_step"] = bullet / n;
    // Both sums cover the same number of runs, so the count cancels out: 5.5 ms against 5.0 ms
    // gives 1.1.
    state.counters["ratio"] = ours / bullet;
}

// The iteration count is fixed because one iteration is already a complete 600-step fall.
BENCHMARK(BM_RagdollBulletAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RagdollOurLayer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RagdollRatio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
