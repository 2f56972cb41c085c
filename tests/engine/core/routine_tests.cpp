/*
 * Drives coroutines through a small world, one Frame call at a time, and counts how often each was
 * resumed. A routine belongs to the component that starts it and runs its first step inside
 * StartRoutine; later steps come from World::Frame when the yielded wait is over. The tests cover
 * nesting, scaled and real time, conditions, fixed steps, and the ways a routine is stopped.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/routine_scheduler.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace {
struct Host : Component {};

// The world must be declared before host, because members are initialised in order and host is
// created from the world.
struct Fixture {
    World world;
    Host* host = world.CreateNode("host")->AddComponent<Host>();
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }
};

// Counts its own steps: one at the start and one per frame, so n frames give n + 1. The counter is
// held by reference and must outlive the routine's last step.
Routine CoCount(int& counter) {
    for (;;) {
        ++counter;
        co_yield NextFrame{};
    }
}
Routine CoMark(std::vector<int>& log, int id) {
    log.push_back(id);
    co_return;
}
Routine CoNested(std::vector<int>& log) {
    log.push_back(1);
    co_yield CoMark(log, 2);  // runs to its end at once
    log.push_back(3);
    co_yield NextFrame{};
    log.push_back(4);
}
}  // namespace

TEST(Routine, FirstStepRunsAtOnceThenOncePerFrame) {
    Fixture f;
    int counter = 0;
    f.host->StartRoutine(CoCount(counter));
    EXPECT_EQ(counter, 1);
    f.Frames(3);
    EXPECT_EQ(counter, 4);
}

TEST(Routine, NestedRoutineRunsToItsEndFirst) {
    Fixture f;
    std::vector<int> log;
    f.host->StartRoutine(CoNested(log));
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    f.Frames(1);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(f.world.Routines().RunningCount(), 0u);
}

TEST(Routine, TimedWaitsHonourScaledAndRealTime) {
    Fixture f;
    bool scaledDone = false, realDone = false;
    // The state is passed as a parameter and not captured: captures live in the lambda object,
    // which is gone after this statement, while parameters are kept in the coroutine frame.
    f.host->StartRoutine([](bool& done) -> Routine {
        co_yield WaitSeconds{0.5f};
        done = true;
    }(scaledDone));
    f.host->StartRoutine([](bool& done) -> Routine {
        co_yield WaitRealSeconds{0.5f};
        done = true;
    }(realDone));
    Time::SetTimeScale(0.0f);
    // Four frames of 0.1 s make 0.4 s, short of both waits; the fifth reaches 0.5 s of real time
    // only.
    f.Frames(4);
    EXPECT_FALSE(scaledDone);
    EXPECT_FALSE(realDone);
    f.Frames(1);
    EXPECT_FALSE(scaledDone);  // paused time never reaches the wait
    EXPECT_TRUE(realDone);
    Time::SetTimeScale(1.0f);
    // The five paused frames added nothing to the scaled wait, so it again takes five full frames
    // to end.
    f.Frames(4);
    EXPECT_FALSE(scaledDone);
    f.Frames(1);
    EXPECT_TRUE(scaledDone);
}

TEST(Routine, ConditionAndFixedStepWaits) {
    Fixture f;
    bool flag = false;
    int afterCondition = 0, steps = 0;
    f.host->StartRoutine([](bool& flag, int& after) -> Routine {
        co_yield WaitUntil{[&flag] { return flag; }};
        ++after;
    }(flag, afterCondition));
    f.host->StartRoutine([](int& steps) -> Routine {
        for (;;) {
            co_yield WaitFixedStep{};
            ++steps;
        }
    }(steps));
    // Two frames of 0.05 s hold five steps, which makes a fixed step 0.02 s, so one frame can
    // resume this routine several times.
    f.Frames(2, 0.05);  // 0.1 s: five physics steps
    EXPECT_EQ(afterCondition, 0);
    EXPECT_EQ(steps, 5);
    flag = true;
    f.Frames(1, 0.05);
    EXPECT_EQ(afterCondition, 1);
}

TEST(Routine, StoppedByHandleDeactivationAndDestruction) {
    Fixture f;
    int a = 0, b = 0, c = 0;
    RoutineHandle ha = f.host->StartRoutine(CoCount(a));
    f.host->StartRoutine(CoCount(b));
    f.host->StopRoutine(ha);
    f.Frames(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    f.host->node()->SetActive(false);
    f.Frames(2);
    EXPECT_EQ(b, 2);
    // An inactive component cannot start routines.
    EXPECT_FALSE(f.host->StartRoutine(CoCount(c)));
    f.host->node()->SetActive(true);
    // c is 1 at the end: the refused start above never ran a step, and this one ran only its first
    // step before the node was destroyed.
    f.host->StartRoutine(CoCount(c));
    f.world.Destroy(f.host->node());
    f.Frames(2);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(f.world.Routines().RunningCount(), 0u);
}

TEST(Routine, ARoutineMayStopItselfAndStartOthers) {
    Fixture f;
    int started = 0;
    RoutineHandle self;
    self = f.host->StartRoutine([](Host* host, RoutineHandle& self, int& started) -> Routine {
        // The first step runs before StartRoutine returns, when self is not yet assigned. Waiting
        // a frame lets the routine see its own handle.
        co_yield NextFrame{};
        host->StartRoutine(CoCount(started));
        // The stop does not cut the current step short; the routine runs on to its next co_yield
        // and is not resumed from there.
        host->StopRoutine(self);
        co_yield NextFrame{};
        ADD_FAILURE() << "resumed after stopping itself";
    }(f.host, self, started));
    f.Frames(3);
    // One step when started in the first frame, then one in each of the other two: a routine
    // started during a frame is not stepped again in that frame.
    EXPECT_EQ(started, 3);
}
