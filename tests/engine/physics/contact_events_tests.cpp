// Contact and trigger callbacks: when they come, what they carry, and what layers do to them.
#include <cmath>
#include <functional>
#include <vector>

#include "engine/physics/collision.h"
#include "physics_fixture.h"

namespace {

/// Counts the callbacks its node receives and keeps the last collision.
class Recorder final : public Component {
public:
    void OnCollisionEnter(const Collision& c) override {
        ++enters;
        if (enters == 1) {
            firstEnter = c;
            velocityAtEnter = velocityBeforeStep;
        }
        if (onEnter) onEnter(c);
    }
    void OnCollisionStay(const Collision&) override { ++stays; }
    void OnCollisionExit(const Collision& c) override {
        ++exits;
        lastExit = c;
    }
    void OnTriggerEnter(Collider& other) override {
        ++triggerEnters;
        triggerOthers.push_back(&other);
    }
    void OnTriggerStay(Collider&) override { ++triggerStays; }
    void OnTriggerExit(Collider&) override { ++triggerExits; }
    void FixedUpdate() override {
        if (Rigidbody* rb = node()->GetComponent<Rigidbody>()) velocityBeforeStep = rb->Velocity();
    }

    int enters = 0, stays = 0, exits = 0;
    int triggerEnters = 0, triggerStays = 0, triggerExits = 0;
    Collision firstEnter, lastExit;
    Vec3 velocityBeforeStep{0.0f};
    Vec3 velocityAtEnter{0.0f};
    std::vector<Collider*> triggerOthers;
    std::function<void(const Collision&)> onEnter;
};

TEST_F(PhysicsTest, BoxLandingRestingAndLiftedGetsEnterStaysAndOneExit) {
    Node* ground = Ground();
    auto* groundLog = ground->AddComponent<Recorder>();
    const float drop = 1.0f;  // from the box's bottom face to the ground
    Node* box = Box({0.3f, 0.5f + drop, -0.2f});
    auto* log = box->AddComponent<Recorder>();

    Step(25);  // lands after ~0.45 s
    ASSERT_EQ(log->enters, 1);
    EXPECT_EQ(groundLog->enters, 1);
    const Collision& hit = log->firstEnter;
    EXPECT_EQ(hit.collider.Get(), ground->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.node.Get(), ground);
    EXPECT_EQ(hit.rigidbody.Get(), nullptr);
    // Relative velocity is the impact speed: the box's speed in the step it hit, before the
    // contact stopped it. Discrete steps find the contact up to two steps of gravity late.
    EXPECT_NEAR(hit.relativeVelocity.y, -(log->velocityAtEnter.y - 9.81f * dt), 1e-4f);
    EXPECT_NEAR(hit.relativeVelocity.y, std::sqrt(2 * 9.81f * drop), 2 * 9.81f * dt + 0.05f);
    EXPECT_NEAR(std::fabs(hit.relativeVelocity.x) + std::fabs(hit.relativeVelocity.z), 0, 1e-4f);
    EXPECT_NEAR(groundLog->firstEnter.relativeVelocity.y, -hit.relativeVelocity.y, 1e-5f);
    ASSERT_GE(hit.ContactCount(), 1);
    for (const ContactPoint& p : hit.contacts) {
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
        EXPECT_NEAR(p.point.x, 0.3f, 0.51f);
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);  // from the ground towards the box
        EXPECT_EQ(p.thisCollider.Get(), box->GetComponent<BoxCollider>());
    }
    EXPECT_NEAR(groundLog->firstEnter.contacts[0].normal.y, -1.0f, 1e-3f);
    EXPECT_GT(hit.impulse.y, 0.0f);

    Step(50);
    EXPECT_EQ(log->enters, 1);
    EXPECT_GE(log->stays, 20);
    EXPECT_EQ(log->exits, 0);

    Body(box)->SetPosition({0.3f, 3, 0});
    Step();
    EXPECT_EQ(log->exits, 1);
    EXPECT_EQ(groundLog->exits, 1);
    EXPECT_EQ(log->lastExit.collider.Get(), ground->GetComponent<BoxCollider>());
    int stays = log->stays;
    Step(5);
    EXPECT_EQ(log->exits, 1);
    EXPECT_EQ(log->stays, stays);
}

TEST_F(PhysicsTest, PairsEndingAmongRestingOnesLeaveTheOthersStaying) {
    // Lifting boxes drops their manifolds and moves later ones into their places: the pairs still
    // resting must neither leave nor enter again, and each lifted box leaves once.
    Ground();
    std::vector<Node*> boxes;
    std::vector<Recorder*> logs;
    for (int i = 0; i < 8; ++i) {
        boxes.push_back(Box({static_cast<float>(i) * 1.5f - 5.0f, 0.5f, 0}));
        logs.push_back(boxes.back()->AddComponent<Recorder>());
    }
    Step(10);
    for (int i : {1, 4, 6}) Body(boxes[i])->SetPosition({Body(boxes[i])->Position().x, 4, 0});
    Step(3);
    Body(boxes[0])->SetPosition({-5.0f, 4, 0});
    Step(3);
    for (int i = 0; i < 8; ++i) {
        const bool lifted = i == 0 || i == 1 || i == 4 || i == 6;
        EXPECT_EQ(logs[i]->enters, 1) << "box " << i;
        EXPECT_EQ(logs[i]->exits, lifted ? 1 : 0) << "box " << i;
    }
}

TEST_F(PhysicsTest, TriggerEventsAreCountedPerColliderOfACompound) {
    Node* zone = Box({0, 0, 0}, Vec3(4, 1, 4), false);
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<Recorder>();

    Node* body = world.CreateNode("Pair");
    body->SetPosition({0, 3, 0});
    body->AddComponent<Rigidbody>();
    auto* bodyLog = body->AddComponent<Recorder>();
    Recorder* partLogs[2];
    for (int i = 0; i < 2; ++i) {
        Node* part = world.CreateNode("Part", body);
        part->SetLocalPosition({i == 0 ? -0.6f : 0.6f, 0, 0});
        part->AddComponent<BoxCollider>()->SetSize(Vec3(0.5f));
        partLogs[i] = part->AddComponent<Recorder>();
    }
    Step(150);  // falls through the zone and beyond
    EXPECT_LT(body->Position().y, -2);
    EXPECT_EQ(zoneLog->triggerEnters, 2);
    EXPECT_EQ(zoneLog->triggerExits, 2);
    EXPECT_GT(zoneLog->triggerStays, 0);
    EXPECT_NE(zoneLog->triggerOthers[0], zoneLog->triggerOthers[1]);
    EXPECT_EQ(bodyLog->triggerEnters, 2);  // the body's node hears about each of its colliders
    EXPECT_EQ(bodyLog->triggerExits, 2);
    for (Recorder* r : partLogs) {
        EXPECT_EQ(r->triggerEnters, 1);
        EXPECT_EQ(r->triggerExits, 1);
        EXPECT_EQ(r->triggerOthers[0], zone->GetComponent<BoxCollider>());
    }
    EXPECT_EQ(zoneLog->enters + bodyLog->enters, 0);  // a trigger never collides
}

TEST_F(PhysicsTest, LayerMatrixDecidesWhichPairsCollide) {
    Physics::IgnoreLayerCollision(20, 21);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(21, 20));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(20, 20));
    EXPECT_EQ(Physics::GetLayerCollisionMask(20), ~(1u << 21));
    Ground(21);
    Node* ghost = Box({-2, 0.5f, 0});
    ghost->SetLayer(20);
    auto* ghostLog = ghost->AddComponent<Recorder>();
    Node* solid = Box({2, 0.5f, 0});
    solid->SetLayer(22);
    Step(50);
    EXPECT_LT(ghost->Position().y, -1.0f);
    EXPECT_EQ(ghostLog->enters, 0);
    EXPECT_NEAR(solid->Position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, LayerChangeTakesEffectAtTheNextStep) {
    Physics::IgnoreLayerCollision(20, 21);
    Ground(21);
    Node* box = Box({0, 0.5f, 0});
    auto* log = box->AddComponent<Recorder>();
    Step(200);
    ASSERT_NEAR(box->Position().y, 0.5f, 0.02f);
    ASSERT_TRUE(Body(box)->IsSleeping());  // a sleeping body must notice too
    ASSERT_EQ(log->enters, 1);
    box->SetLayer(20);
    Step();
    EXPECT_LT(box->Position().y, 0.5f - 0.001f);
    Step(30);
    EXPECT_LT(box->Position().y, -1.0f);
    EXPECT_EQ(log->exits, 1);
    // Turning the matrix back at run time works on the next step too.
    Physics::IgnoreLayerCollision(20, 21, false);
    Node* second = Box({3, 0.5f, 0});
    second->SetLayer(20);
    Step(30);
    EXPECT_NEAR(second->Position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, EachWorldKeepsItsOwnLayerMatrix) {
    World other;
    auto scene = [](World& w) {
        Node* ground = w.CreateNode("Ground");
        ground->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        ground->SetLayer(21);
        Node* box = w.CreateNode("Box");
        box->SetPosition({0, 0.5f, 0});
        box->AddComponent<BoxCollider>();
        box->AddComponent<Rigidbody>();
        box->SetLayer(20);
        return box;
    };
    Node* mine = scene(world);
    Node* theirs = scene(other);
    other.System<PhysicsWorld>().IgnoreLayerCollision(20, 21);
    EXPECT_EQ(other.System<PhysicsWorld>().LayerCollisionMask(20), ~(1u << 21));
    EXPECT_EQ(world.System<PhysicsWorld>().LayerCollisionMask(20), Physics::AllLayers);
    for (int i = 0; i < 30; ++i) {
        world.Frame(dt);
        other.Frame(dt);
    }
    EXPECT_NEAR(mine->Position().y, 0.5f, 0.02f) << "the first world's matrix is untouched";
    EXPECT_LT(theirs->Position().y, -1.0f) << "the other world's box falls through";
}

TEST_F(PhysicsTest, IgnoredColliderPairPassesThrough) {
    Node* ground = Ground();
    Node* box = Box({0, 0.5f, 0});
    Step(200);
    ASSERT_TRUE(Body(box)->IsSleeping());
    Physics::IgnoreCollision(box->GetComponent<BoxCollider>(), ground->GetComponent<BoxCollider>());
    EXPECT_TRUE(
        Physics::GetIgnoreCollision(ground->GetComponent<BoxCollider>(), box->GetComponent<BoxCollider>()));
    Step(30);
    EXPECT_LT(box->Position().y, -1.0f);
}

TEST_F(PhysicsTest, CallbackMayDestroyTheOtherObject) {
    // At once: the ground's own callback for the same contact must then be skipped.
    Node* ground = Ground();
    ground->AddComponent<Recorder>();
    Node* box = Box({0, 0.6f, 0});
    box->AddComponent<Recorder>()->onEnter = [&](const Collision& c) {
        world.DestroyImmediate(c.node.Get());
    };
    // Deferred: the pad destroys what lands on it at the end of the frame.
    Node* pad = Box({10, -0.5f, 0}, Vec3(4, 1, 4), false);
    pad->AddComponent<Recorder>()->onEnter = [&](const Collision& c) { world.Destroy(c.node.Get()); };
    Node* crate = Box({10, 0.6f, 0});
    auto* crateLog = crate->AddComponent<Recorder>();
    Ref<Node> crateRef(crate);

    Step(10);
    EXPECT_EQ(world.FindRoot("Ground"), nullptr);
    EXPECT_EQ(crateRef.Get(), nullptr);
    (void)crateLog;  // gone with its node
    Step(50);
    EXPECT_LT(box->Position().y, -1.0f);  // nothing left under it
}

TEST_F(PhysicsTest, DisabledColliderStopsCollidingUntilEnabledAgain) {
    Node* ground = Ground();
    Node* box = Box({0, 0.5f, 0});
    Step(200);
    ASSERT_TRUE(Body(box)->IsSleeping());
    ground->GetComponent<BoxCollider>()->SetEnabled(false);
    Step(10);
    EXPECT_LT(box->Position().y, 0.3f);  // woke and fell 0.2 in 0.2 s
    Body(box)->SetPosition({0, 2, 0});
    Body(box)->SetVelocity(Vec3(0.0f));
    ground->GetComponent<BoxCollider>()->SetEnabled(true);
    Step(100);
    EXPECT_NEAR(box->Position().y, 0.5f, 0.02f);
    // A whole node switched off leaves the simulation too.
    ground->SetActive(false);
    Step(20);
    EXPECT_LT(box->Position().y, 0.0f);
}

}  // namespace
