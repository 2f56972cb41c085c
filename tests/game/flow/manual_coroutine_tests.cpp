/*
 * Checks the coroutine that the caller steps by hand, and the waiting, blending and grouping
 * helpers built on it. MoveNext runs a routine up to its next frame wait and returns true, or
 * false once it has ended. The small routines at the top write marks or count steps, so each test
 * can tell how far one call went. The timed helpers read the world's frame time, so those tests
 * run a frame before the first step and another after each one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "game/flow/manual_coroutine.h"
#include "tests/services/log_capture.h"

namespace {
Routine CoTimedWaitThenMark(std::vector<int>& log) {
    log.push_back(1);
    co_yield WaitSeconds{10};
    log.push_back(2);
    co_yield WaitRealSeconds{10};
    co_yield WaitFixedStep{};
    // This condition never holds, so mark 3 can be reached only if the wait is passed over.
    co_yield WaitUntil{[] { return false; }};
    log.push_back(3);
    co_yield NextFrame{};
    log.push_back(4);
}

Routine CoMark(std::vector<int>& log, int id) {
    log.push_back(id);
    co_return;
}

Routine CoNested(std::vector<int>& log) {
    log.push_back(1);
    co_yield CoMark(log, 2);
    log.push_back(3);
    co_yield NextFrame{};
    log.push_back(4);
}

Routine CoFrames(int frames, int& steps) {
    for (int i = 0; i < frames; ++i) {
        // Counted before the wait, so the counter ends at frames and exactly that many steps
        // report more to do.
        ++steps;
        co_yield NextFrame{};
    }
}

Routine CoThrow() {
    co_yield NextFrame{};
    throw std::runtime_error("boom");
}
}  // namespace

TEST(ManualCoroutine, OnlyNextFrameSuspends) {
    std::vector<int> log;
    ManualCoroutine co(CoTimedWaitThenMark(log));
    EXPECT_TRUE(co.MoveNext());
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3})) << "timed, physics and condition waits are not honoured";
    EXPECT_FALSE(co.MoveNext());
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4}));
    // A finished routine can be stepped again and keeps returning false.
    EXPECT_FALSE(co.MoveNext());
}

TEST(ManualCoroutine, NestedRoutineRunsInTheSameStep) {
    std::vector<int> log;
    ManualCoroutine co(CoNested(log));
    EXPECT_TRUE(co.MoveNext());
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(co.MoveNext());
    EXPECT_FALSE(ManualCoroutine(Routine()).MoveNext()) << "an empty routine";
}

TEST(ManualCoroutine, AThrowingRoutineIsLoggedAndEnds) {
    LogCapture log;
    ManualCoroutine co(CoThrow());
    EXPECT_TRUE(co.MoveNext());
    // The exception is caught inside the step and logged, so the caller sees an ordinary end.
    EXPECT_FALSE(co.MoveNext());
    EXPECT_EQ(log.Count(LogLevel::Exception, "boom"), 1);
    EXPECT_FALSE(co.MoveNext());
}

TEST(ManualCoroutine, CoWaitLastsAtLeastOneFrame) {
    World world;
    struct Case {
        float duration;
        double dt;
        int frames;  // steps that report more to do
    };
    // It goes on while t <= duration, adding the frame time each step.
    const Case cases[] = {{0, 0.02, 1}, {0.05f, 0.02, 3}, {0.04f, 0.02, 3}, {0.45f, 0.1, 5}};
    // With 0.05 and 0.02 the time is 0, 0.02 and 0.04 at the three waiting steps, and 0.06 ends
    // it. With 0.04 the third step is exactly equal and still waits. A duration of 0 waits once,
    // because 0 <= 0.
    for (const Case& c : cases) {
        world.Frame(c.dt);
        ManualCoroutine co(ManualCoroutine::CoWait(c.duration));
        int frames = 0;
        while (co.MoveNext()) {
            ++frames;
            world.Frame(c.dt);
        }
        EXPECT_EQ(frames, c.frames) << c.duration;
    }
}

TEST(ManualCoroutine, CoWaitChoosesItsClock) {
    World world;
    Time::SetTimeScale(0.5f);
    world.Frame(0.1);
    ManualCoroutine scaled(ManualCoroutine::CoWait(0.22f));
    ManualCoroutine real(ManualCoroutine::CoWait(0.22f, true));
    int scaledFrames = 0, realFrames = 0;
    for (int i = 0; i < 20; ++i) {
        // A bool adds 0 or 1, so each sum counts the steps that still had to wait. At half speed
        // the scaled clock waits at 0, 0.05, 0.1, 0.15 and 0.2, and 0.25 is past 0.22.
        scaledFrames += scaled.MoveNext();
        realFrames += real.MoveNext();
        world.Frame(0.1);
    }
    Time::SetTimeScale(1);
    EXPECT_EQ(realFrames, 3) << "0.1, 0.2, 0.3 real seconds";
    EXPECT_EQ(scaledFrames, 5) << "0.05 scaled seconds per frame";
}

TEST(ManualCoroutine, CoLerpNeverReportsZeroAndEndsWithOne) {
    World world;
    world.Frame(0.1);
    std::vector<float> values;
    ManualCoroutine now(ManualCoroutine::CoLerp(0, [&](float t) { values.push_back(t); }));
    EXPECT_FALSE(now.MoveNext()) << "a zero duration never waits";
    EXPECT_EQ(values, (std::vector<float>{1.0f}));

    values.clear();
    ManualCoroutine lerp(ManualCoroutine::CoLerp(0.25f, [&](float t) { values.push_back(t); }));
    while (lerp.MoveNext()) world.Frame(0.1);
    ASSERT_EQ(values.size(), 3u);
    // The frame time is added before the first report: 0.1 / 0.25 is 0.4, then 0.8, and 0.3 / 0.25
    // is held at 1.
    EXPECT_FLOAT_EQ(values[0], 0.4f);
    EXPECT_FLOAT_EQ(values[1], 0.8f);
    EXPECT_FLOAT_EQ(values[2], 1.0f);

    // The callback may be null; the routine then only takes up the time.
    ManualCoroutine without(ManualCoroutine::CoLerp(0.1f, nullptr));
    EXPECT_TRUE(without.MoveNext());
}

TEST(ManualCoroutine, CoWaitAllStepsEveryMemberEachFrameUntilNoneHasMore) {
    int shortSteps = 0, longSteps = 0;
    auto shortOne = std::make_shared<ManualCoroutine>(CoFrames(1, shortSteps));
    auto longOne = std::make_shared<ManualCoroutine>(CoFrames(3, longSteps));
    ManualCoroutine all(ManualCoroutine::CoWaitAll({shortOne, longOne}));
    int frames = 0;
    while (all.MoveNext()) ++frames;
    // The long one has more to do in three steps; the step in which neither has more ends it.
    EXPECT_EQ(frames, 3);
    // The short one waits once and is then stepped along with the others without running its body
    // again, so its counter stays at 1.
    EXPECT_EQ(shortSteps, 1);
    EXPECT_EQ(longSteps, 3);
    EXPECT_FALSE(shortOne->MoveNext()) << "finished members stay finished when stepped again";

    int a = 0, b = 0;
    std::vector<Routine> routines;
    routines.push_back(CoFrames(2, a));
    // A routine without any wait ends in the first step and must not end the group, which lasts as
    // long as the routine with two frames.
    routines.push_back(CoFrames(0, b));
    ManualCoroutine wrapped(ManualCoroutine::CoWaitAll(std::move(routines)));
    frames = 0;
    while (wrapped.MoveNext()) ++frames;
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(a, 2);

    ManualCoroutine none(ManualCoroutine::CoWaitAll(std::vector<std::shared_ptr<ManualCoroutine>>{}));
    EXPECT_FALSE(none.MoveNext());
}

TEST(ManualCoroutine, WithAnOwnerItRunsAsTheOwnersCodeAndEndsWithIt) {
    World world;
    Node* levelNode = world.CreateNode("Level");
    Component* level = levelNode->AddComponent<Component>();
    int ticks = 0;
    // The counter is a parameter and not a capture: the lambda object is gone after this
    // statement, while parameters live on in the coroutine.
    ManualCoroutine routine(
        [](int& count) -> Routine {
            // What the routine starts belongs to the owner, not to whoever steps the routine.
            Tween::Float(0, 1, 10, [&count](float) { ++count; });
            // The loop has no end of its own, so only the loss of the owner can make MoveNext
            // return false.
            for (;;) co_yield NextFrame{};
        }(ticks),
        level);
    EXPECT_TRUE(routine.MoveNext());
    world.Frame(0.1);
    EXPECT_GT(ticks, 0);
    world.Destroy(levelNode);
    world.Frame(0.1);
    const int before = ticks;
    EXPECT_FALSE(routine.MoveNext()) << "the owner is gone";
    world.Frame(0.1);
    // The tween lasts ten seconds and would still be counting here, so an unchanged number shows
    // that it ended with the owner too.
    EXPECT_EQ(ticks, before);
}
