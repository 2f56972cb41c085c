// Level devices and movers: the exact kill count, per-frame turning, repeated button presses, the
// orbit that ends with its enemy, and the pendulum chain against the closed form.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/collision.h"
#include "engine/render/mesh_renderer.h"
#include "game/gimmicks/gimic.h"
#include "game/levelscripts/device_movers.h"
#include "game/levelscripts/device_pendulum.h"
#include "game/levelscripts/device_ratio_shader.h"
#include "game/levelscripts/device_scene_switches.h"
#include "game/levelscripts/device_triggers.h"
#include "tests/game/enemies/enemy_test_world.h"

// Builds level devices in the world that EnemyTestWorld supplies, advances time and compares what
// moved or fired with figures worked out beforehand. Contacts and presses are made by calling the
// component's own entry points, so a test decides when they happen; Steps, at 0.02 s a step, or
// world->Frame then runs the per-frame work. Links between devices are set by hand before the
// first step. The two pendulum tests use no world and drive the simulator directly in doubles.
class DeviceScripts : public EnemyTestWorld {
protected:
    // The helper object ends with this call while the tests go on using the enemy, so the enemy
    // must not depend on the helper's lifetime.
    Enemy* Bare(Vec3 position) {
        BareEnemy bare(*world, enemies->node(), {});
        bare.enemy->node()->SetPosition(position);
        return bare.enemy;
    }
};

TEST_F(DeviceScripts, KillCountFiresOnlyOnTheExactCount) {
    // Kills per frame, in order; the event wants two.
    const struct {
        std::vector<int> killsPerFrame;
        int expectedFires;
    } cases[] = {{{1, 1, 1}, 1}, {{3}, 0}, {{1, 2}, 0}, {{2, 0, 1}, 1}};
    // The event compares the total once a frame. Totals of 1, 2, 3 meet two once; 0 to 3 and 1 to
    // 3 jump over it; 2, 2, 3 stays on it for a second frame and must still fire only once.
    for (const auto& c : cases) {
        std::vector<Enemy*> victims{Bare(Vec3(-2, 0, 5)), Bare(Vec3(0, 0, 5)), Bare(Vec3(2, 0, 5))};
        auto* counter = world->CreateNode("Counter")->AddComponent<KillCountEvent>();
        counter->eventKillCount = 2;
        for (Enemy* e : victims) counter->enemies.emplace_back(e);
        int fires = 0;
        counter->onKillEvent.AddListener([&] { ++fires; });
        size_t next = 0;
        for (int kills : c.killsPerFrame) {
            // The index runs on across the frames of a case, so a case may list three kills at
            // most, the number of victims.
            for (int k = 0; k < kills; ++k) victims[next++]->killed = true;
            Steps(1);
        }
        // Extra steps catch an event that comes late or repeats while the total stands still.
        Steps(3);
        EXPECT_EQ(fires, c.expectedFires) << "after " << next << " kills";
        // Victims and counter go before the next case makes its own, so no old kill can be counted
        // there.
        for (Enemy* e : victims) world->Destroy(e->node());
        world->Destroy(counter->node());
        Steps(1);
    }
}

// Both runs last one second. At 0.5 degrees a frame, 30 frames give 15 degrees and 60 frames give
// 30; a turn scaled by the frame time would give the same angle twice.
TEST_F(DeviceScripts, CarouselTurnsByFrameNotBySecond) {
    auto turnedInOneSecond = [&](int framesPerSecond) {
        Node* ride = world->CreateNode("Ride");
        auto* carousel = ride->AddComponent<Carousel>();
        carousel->carousel = ride;
        carousel->speed = 0.5f;
        for (int i = 0; i < framesPerSecond; ++i) world->Frame(1.0 / framesPerSecond);
        // The angle of the whole rotation has no sign, so this measures how far the ride turned,
        // not which way.
        const float degrees = glm::degrees(glm::angle(ride->Rotation()));
        world->Destroy(ride);
        return degrees;
    };
    EXPECT_NEAR(turnedInOneSecond(30), 15.0f, 0.05f);
    EXPECT_NEAR(turnedInOneSecond(60), 30.0f, 0.05f);
}

TEST_F(DeviceScripts, ButtonPressedTwiceQuicklyRaisesTwiceAndSpringsBack) {
    Node* button = world->CreateNode("Button");
    Node* top = world->CreateNode("Top", button);
    top->SetPosition(Vec3(0, 0.3f, 0));
    auto* gimmick = button->AddComponent<GimiicButton>();
    gimmick->buttonTop = top;
    // Run by hand once buttonTop is set and the top stands at 0.3, the height it has to spring
    // back to.
    gimmick->Awake();
    int pushes = 0;
    gimmick->onPushed.AddListener([&] { ++pushes; });

    gimmick->OnPushed();
    Steps(3);  // 0.06 s: still on the way down
    EXPECT_LT(top->Position().y, 0.3f);
    gimmick->OnPushed();
    EXPECT_EQ(pushes, 2) << "the second press is not blocked";
    // The first pair alone is a third of the way back up at 0.16 s; the second dip holds it down.
    Steps(5);
    // This is 0.16 s after the first press and 0.1 s after the second. A third of the way up would
    // be about 0.1, far above this limit, so the first pair playing alone would fail here.
    EXPECT_LT(top->Position().y, 0.02f) << "the second pair of moves plays";
    Steps(20);
    EXPECT_NEAR(top->Position().y, 0.3f, 1e-4f);
}

TEST_F(DeviceScripts, OrbitCarriesTheEnemyUntilItDies) {
    AddGround();
    Enemy* rider = Bare(Vec3(5, 0, 5));
    auto* orbit = world->CreateNode("Orbit")->AddComponent<OrbitingEnemy>();
    orbit->enemy = rider;
    // If 1.5 s is a quarter turn, a full turn takes 6 s. One step at radius 2 then covers about
    // 0.04, which is why x gets a wider tolerance than z at the start.
    orbit->timeOffset = 1.5f;  // a quarter turn: starts at (0, y, 2)
    Steps(1);
    const Vec3 start = rider->node()->Position();
    EXPECT_NEAR(start.x, 0.0f, 0.1f);
    EXPECT_NEAR(start.z, 2.0f, 0.01f);
    Steps(75);  // 1.5 s more: a further quarter, at (-2, y, 0)
    Vec3 p = rider->node()->Position();
    EXPECT_NEAR(std::hypot(p.x, p.z), 2.0f, 1e-3f);
    EXPECT_NEAR(p.x, -2.0f, 0.01f);
    EXPECT_NEAR(p.y, 0.0f, 0.05f) << "keeps its own height";

    rider->killed = true;
    rider->rigidBody->SetIsKinematic(true);  // hold it still: only the orbit could move it now
    // In this second the orbit would have gone on by a sixth of a turn, 2 units in a straight
    // line, so a rider still being carried could not pass.
    Steps(50);
    EXPECT_NEAR(glm::distance(rider->node()->Position(), p), 0.0f, 1e-4f);
}

TEST_F(DeviceScripts, ConveyorDrivesUpToItsSpeedOnlyWhileOn) {
    auto* belt = world->CreateNode("Belt")->AddComponent<Conveyor>();
    belt->direction = 3;  // right
    belt->forcePower = 10;
    Node* crate = world->CreateNode("Crate");
    auto* body = crate->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    crate->AddComponent<BoxCollider>();
    Collision touch;
    touch.rigidbody = body;
    touch.node = crate;
    belt->OnCollisionEnter(touch);
    belt->OnCollisionEnter(touch);  // the same body twice is driven once

    Steps(10);
    // A push adds 10 * 0.02 = 0.2, so ten steps give 2.0. A body driven twice a step would already
    // be past 3.
    EXPECT_NEAR(body->Velocity().x, 2.0f, 0.05f);
    Steps(40);
    EXPECT_GE(body->Velocity().x, 3.0f);
    // The last push starts below 3 and adds 0.2, so the speed ends below 3.2.
    EXPECT_LT(body->Velocity().x, 3.0f + 0.2f + 1e-3f) << "stops pushing at the target speed";

    body->SetVelocity(Vec3(0));
    belt->IsOn = false;
    Steps(5);
    EXPECT_EQ(body->Velocity().x, 0.0f);
    EXPECT_EQ(belt->DriveSpeed(), 0.0f);
    // The crate goes without an OnCollisionExit, so the belt has to notice by itself that the body
    // no longer exists.
    world->Destroy(crate);
    belt->IsOn = true;
    Steps(2);  // a destroyed body is dropped, not driven
}

TEST_F(DeviceScripts, CarWrapsAtTheFarEndAndSetsOffItsBombWhenKnockedDown) {
    Node* carNode = world->CreateNode("Car");
    // Turned by 180 degrees, the car drives towards negative z and starts only 0.1 short of the
    // wrap at -26.
    carNode->SetPositionAndRotation(Vec3(0, 1, -25.9f), Math::Euler(0, 180, 0));
    auto* bomb = world->CreateNode("Bomb")->AddComponent<Gimic>();
    int blasts = 0;
    bomb->onGimic.AddListener([&] { ++blasts; });
    auto* car = carNode->AddComponent<Car>();
    car->bomb = bomb;
    // Turns false once the node is destroyed, so the end of the car can be checked without
    // touching a dead pointer.
    Ref<Node> alive = carNode;
    Steps(1);  // Start takes the start position, then the first step drives past -26
    Steps(1);
    EXPECT_NEAR(carNode->Position().z, -25.9f, 0.25f) << "back at its start";

    // Lowers the car from y = 1 to 0.5 and moves it away from the wrap, so what follows comes from
    // the fall alone. Three steps give a second blast the chance to show.
    carNode->SetPosition(Vec3(0, 0.5f, -20));
    Steps(3);
    EXPECT_EQ(blasts, 1);
    EXPECT_FALSE(alive);
}

TEST_F(DeviceScripts, PortalSendsABodyOutOfTheExitAtItsEntrySpeed) {
    Node* exit = world->CreateNode("Exit");
    exit->SetPositionAndRotation(Vec3(5, 2, 0), Math::Euler(0, 90, 0));
    auto* portal = world->CreateNode("Portal")->AddComponent<PortalA>();
    portal->exitPortal = exit;
    Node* ball = world->CreateNode("Ball");
    auto* body = ball->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    auto* collider = ball->AddComponent<SphereCollider>();
    Steps(1);
    // Set after the step, and no step follows, so the checks see exactly what the portal wrote.
    // The exit is turned by 90 degrees, its forward axis is +x, and a speed of 4 along z must come
    // out as 4 along x.
    body->SetVelocity(Vec3(0, 0, 4));
    portal->OnTriggerEnter(*collider);
    EXPECT_NEAR(glm::distance(ball->Position(), Vec3(5, 2, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(body->Velocity(), Vec3(4, 0, 0)), 0.0f, 1e-4f)
        << "along the exit's forward axis";
}

TEST_F(DeviceScripts, RatioFadesTheBodyOutAndBlinksTheLookUntilDeath) {
    Enemy* e = Bare(Vec3(0, 0, 5));
    auto shared = std::make_shared<Material>("Body", "Dissolve");
    e->node()->AddComponent<MeshRenderer>()->SetSharedMaterial(shared);
    auto* fade = world->CreateNode("Fade")->AddComponent<RatioShaderController>();
    fade->enemy = e;
    // Reads the renderer's own material, not the shared asset, which must keep its value while
    // this one fades.
    auto ratio = [&] { return e->node()->GetComponent<Renderer>()->material()->GetFloat("_Ratio"); };
    // (seconds played, ratio, look): 1.5 at the start, -2 from ten seconds on.
    const struct {
        double until;
        float ratio;
        bool look;
    } checkpoints[] = {{0.5, 1.325f, true}, {1.5, 0.975f, false}, {4.5, -0.075f, true}, {13.5, -2.0f, false}};
    double played = 0;
    for (const auto& c : checkpoints) {
        // The small margin keeps rounding in the summed 0.05 s frames from adding a frame. The
        // ratio falls by 3.5 in ten seconds, or 0.0175 a frame, so the tolerance of 0.03 covers
        // one frame either way.
        for (; played < c.until - 1e-6; played += 0.05) world->Frame(0.05);
        EXPECT_NEAR(ratio(), c.ratio, 0.03f) << "at " << c.until << " s";
        EXPECT_EQ(e->look, c.look) << "at " << c.until << " s";
    }
    EXPECT_EQ(shared->GetFloat("_Ratio"), 1.0f) << "the shared asset is left alone";
    e->killed = true;
    e->look = false;
    // Two seconds are enough to show a blink that went on: the look changed between the
    // checkpoints at 0.5 and 1.5 s.
    for (int i = 0; i < 40; ++i) world->Frame(0.05);
    EXPECT_FALSE(e->look) << "a dead enemy's head stays still";
}

TEST(PendulumSimulator, HorizontalReleaseKeepsItsLengthAndMeetsEnergyAtTheBottom) {
    constexpr double kLength = 2.0, kGravity = 9.81;
    // Index 12 flattens the first direction to the horizontal (1, 0, 0).
    NPendulumSimulatorDouble pendulum({0.0, -kGravity}, 1, kLength, {0.0, 5.0, 0.0}, 0.0, 12);
    ASSERT_EQ(pendulum.Nodes().size(), 2u);
    EXPECT_NEAR(pendulum.Nodes()[1].position.x, kLength, 1e-12);
    EXPECT_NEAR(pendulum.Nodes()[1].position.y, 5.0, 1e-12);

    const double dt = 0.02 / Pendulum::kSubsteps;
    double worstStretch = 0, bottomSpeed = 0;
    // Ends when the bob first reaches the vertical below its anchor. The cap turns a bob that
    // never gets there into a failed check instead of an endless loop.
    for (int i = 0; i < 200000 && pendulum.Nodes()[1].position.x > 0; ++i) {
        pendulum.Simulate(dt);
        const NodeDouble& bob = pendulum.Nodes()[1];
        worstStretch = std::max(
            worstStretch, std::abs(glm::distance(bob.position, pendulum.Nodes()[0].position) - kLength));
        // Overwritten on each pass, so the loop leaves the speed at the bottom: sqrt(2 * 9.81 * 2)
        // is about 6.26, and 0.5 % of that is about 0.03.
        bottomSpeed = glm::length(bob.velocity);
    }
    EXPECT_LE(pendulum.Nodes()[1].position.x, 0.0) << "reached the bottom";
    EXPECT_LT(worstStretch, 1e-9);
    // Energy conservation: v = sqrt(2 g L); position-based steps lose a little, within 0.5 %.
    EXPECT_NEAR(bottomSpeed, std::sqrt(2 * kGravity * kLength), 0.005 * std::sqrt(2 * kGravity * kLength));
}

TEST(PendulumSimulator, OddIndicesStartMirroredAndSectionsTurn) {
    NPendulumSimulatorDouble chain({0.0, -9.81}, 3, 1.0, {0.0, 0.0, 0.0}, -90.0, 1);
    const auto& n = chain.Nodes();
    // One node more than there are sections, because node 0 is the fixed anchor.
    ASSERT_EQ(n.size(), 4u);
    EXPECT_TRUE(n[0].isFixed);
    EXPECT_LT(n[1].position.x, 0.0);
    EXPECT_GT(n[1].position.y, 0.0);
    for (size_t i = 1; i < n.size(); ++i)
        EXPECT_NEAR(glm::distance(n[i].position, n[i - 1].position), 1.0, 1e-12);
    // A quarter turn clockwise per section: the second section is perpendicular to the first.
    EXPECT_NEAR(glm::dot(n[2].position - n[1].position, n[1].position - n[0].position), 0.0, 1e-12);
}
