#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/routine_scheduler.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace {
std::vector<std::string> trace;

struct Recorder : Component {
    void FixedUpdate() override { trace.push_back("FixedUpdate"); }
    void Update() override { trace.push_back("Update"); }
    void LateUpdate() override { trace.push_back("LateUpdate"); }
};

// Stands in for the physics system: its step delivers the contact callbacks.
struct ContactHook : WorldSystem {
    explicit ContactHook(World& w) { w.Subscribe(WorldPhase::PhysicsStep, this); }
    void OnPhase(WorldPhase) override { trace.push_back("contacts"); }
};

Routine CoStepWaiter() {
    for (;;) {
        co_yield WaitFixedStep{};
        trace.push_back("step routine");
    }
}
Routine CoFrameWaiter() {
    for (;;) {
        co_yield NextFrame{};
        trace.push_back("frame routine");
    }
}

struct StepCounter : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};
}  // namespace

TEST(WorldFrame, PhasesRunInTheFixedOrder) {
    World world;
    world.System<ContactHook>();
    Node* n = world.CreateNode();
    auto* r = n->AddComponent<Recorder>();
    r->StartRoutine(CoStepWaiter());
    r->StartRoutine(CoFrameWaiter());
    trace.clear();
    world.Frame(0.02);
    EXPECT_EQ(trace, (std::vector<std::string>{"FixedUpdate", "contacts", "step routine", "Update",
                                               "frame routine", "LateUpdate"}));
}

TEST(WorldFrame, FixedStepsFollowScaledTime) {
    struct Case {
        float timeScale;
        int frames;
        int expectedSteps;
    } cases[] = {
        {1.0f, 1, 2},    // 0.05 s holds two 0.02 s steps, 0.01 s carried over
        {1.0f, 2, 5},    // the carried 0.01 s completes a third step in the second frame
        {1.0f, 10, 25},  // 0.5 s
        {0.1f, 3, 0},    // 0.015 s of scaled time
        {0.1f, 4, 1},    // 0.02 s
        {0.1f, 40, 10},  // 0.2 s
        {0.0f, 10, 0},
    };
    for (const auto& c : cases) {
        World world;
        auto* counter = world.CreateNode()->AddComponent<StepCounter>();
        Time::SetTimeScale(c.timeScale);
        for (int i = 0; i < c.frames; ++i) world.Frame(0.05);
        EXPECT_EQ(counter->steps, c.expectedSteps) << "scale " << c.timeScale << " frames " << c.frames;
    }
}

TEST(WorldFrame, TimeReadsScaledUnscaledAndClamped) {
    World world;
    Time::SetTimeScale(0.5f);
    world.Frame(0.1);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    world.Frame(2.0);  // a hitch: scaled time advances at most 1/3 s per frame
    EXPECT_NEAR(Time::DeltaTime(), 0.5f / 3.0f, 1e-6f);
    EXPECT_NEAR(Time::SinceStart(), 0.05 + 0.5 / 3.0, 1e-6);
    EXPECT_NEAR(Time::UnscaledSinceStart(), 2.1, 1e-9);
    EXPECT_EQ(Time::FrameCount(), 2);
}

// Each world owns its clock: a second world neither resets the first's time scale or fixed step,
// nor sees its time, and each frame reads its own world's clock through Time.
struct ClockReader : Component {
    std::vector<float> deltas;
    void Update() override { deltas.push_back(Time::DeltaTime()); }
};

TEST(WorldFrame, TwoWorldsRunSideBySideOnTheirOwnClocks) {
    World slow;
    Time::SetTimeScale(0.5f);
    Time::SetFixedDeltaTime(0.01f);
    auto* slowReader = slow.CreateNode("Reader")->AddComponent<ClockReader>();
    World normal;  // now current: its clock starts fresh, the first keeps its settings
    auto* normalReader = normal.CreateNode("Reader")->AddComponent<ClockReader>();
    EXPECT_EQ(World::Current(), &normal);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(slow.Clock().timeScale, 0.5f);
    EXPECT_FLOAT_EQ(slow.Clock().fixedDeltaTime, 0.01f);

    for (int i = 0; i < 3; ++i) {
        slow.Frame(0.1);
        normal.Frame(0.1);
    }
    EXPECT_EQ(slowReader->deltas, std::vector<float>(3, 0.05f));
    EXPECT_EQ(normalReader->deltas, std::vector<float>(3, 0.1f));
    EXPECT_NEAR(slow.Clock().time, 0.15, 1e-6);
    EXPECT_NEAR(normal.Clock().time, 0.3, 1e-6);
    EXPECT_EQ(World::Current(), &normal) << "a frame hands the facades back to the world that had them";

    World::SetCurrent(&slow);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
}
