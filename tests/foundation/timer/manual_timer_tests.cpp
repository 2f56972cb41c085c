/*
 * Checks a timer that moves on only when ManualUpdate or ManualFixedUpdate is called and takes the
 * time from the world's clocks. Tests that let time pass make a Clock first, start the timer, run
 * a frame and then call one of the updates; running frames alone changes nothing in the timer.
 * Results are read both from the timer's state and from its callbacks.
 */
#include "foundation/timer/manual_timer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/time.h"
#include "engine/core/world.h"

namespace {
// A world whose frame and physics clocks move together in steps of `step` seconds.
struct Clock {
    World world;
    explicit Clock(float step) {
        // The tests use frames that are whole multiples of this step, so physics time lands on the
        // same moments as frame time.
        Time::SetFixedDeltaTime(step);
        // Raised so that a long frame, such as the 1.5 seconds below, is not cut short.
        Time::SetMaximumDeltaTime(10.0f);
    }
    void Frame(double dt) { world.Frame(dt); }
};
}  // namespace

TEST(ManualTimer, NewTimerIsStoppedAtRateZero) {
    ManualTimer timer;
    EXPECT_EQ(timer.Rate(), 0.0f);
    EXPECT_FALSE(timer.IsStarted());
    EXPECT_FALSE(timer.IsCompleted());
    EXPECT_EQ(timer.Duration(), 1.0f);
}

TEST(ManualTimer, DelayGivesNegativeRatesThenCompletesAtDurationAfterDelay) {
    Clock clock(0.25f);
    clock.Frame(0.25);  // a start time above 0, so the timer reads as started
    ManualTimer timer(2.0f);
    timer.SetDelay(0.5f);
    std::vector<float> rates;
    int completed = 0, started = 0;
    timer.OnStarted = [&] { ++started; };
    timer.OnUpdate = [&](float r) { rates.push_back(r); };
    timer.OnCompleted = [&] { ++completed; };
    timer.Start();
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(timer.IsStarted());
    EXPECT_TRUE(timer.IsDelaying());

    std::vector<float> extraRates;
    int steps = 0;
    // The cap on steps ends the loop if the timer fails to complete.
    while (!timer.IsCompleted() && steps < 20) {
        clock.Frame(0.25);
        timer.ManualUpdate([&](float r) { extraRates.push_back(r); });
        ++steps;
        if (steps == 1) {
            EXPECT_TRUE(timer.IsDelaying());
            // A quarter second in, the callbacks get (0.25 - 0.5) / 2 = -0.125, but Rate stays at
            // 0 during the delay.
            EXPECT_EQ(timer.Rate(), 0.0f);
        }
    }
    EXPECT_EQ(steps, 10);  // 2.5 seconds after the start
    EXPECT_EQ(completed, 1);
    // Ten updates give nine rates, from -0.125 to 0.875: the tenth completes the timer and does
    // not call OnUpdate.
    ASSERT_EQ(rates.size(), 9u);
    for (size_t i = 0; i < rates.size(); ++i) EXPECT_FLOAT_EQ(rates[i], -0.125f + 0.125f * i) << i;
    EXPECT_EQ(extraRates, rates);
    EXPECT_EQ(timer.Rate(), 1.0f);
    EXPECT_FLOAT_EQ(timer.RemainingTime(), 0.0f);
}

TEST(ManualTimer, LoopCompletesOnceAndDropsTheOvershoot) {
    Clock clock(0.25f);
    clock.Frame(0.25);
    ManualTimer timer(1.0f);
    timer.EnabledLoop(true);
    int started = 0, completed = 0, extraCompleted = 0;
    std::vector<float> rates;
    timer.OnStarted = [&] { ++started; };
    timer.OnCompleted = [&] { ++completed; };
    timer.OnUpdate = [&](float r) { rates.push_back(r); };
    timer.Start();

    clock.Frame(1.5);
    timer.ManualFixedUpdate({}, [&] { ++extraCompleted; });
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(extraCompleted, 1);
    // One call comes from Start and one from the loop starting over.
    EXPECT_EQ(started, 2);
    EXPECT_TRUE(rates.empty());  // never called with a rate of 1 or more
    EXPECT_EQ(timer.ElapsedTime(), 0.0f);
    EXPECT_FALSE(timer.IsCompleted());
    // The new round begins at the current time, 0.25 + 1.5 = 1.75, not at 1.25 where the first one
    // ran out. The half second of overshoot is lost.
    EXPECT_FLOAT_EQ(timer.StartTime(), 1.75f);

    clock.Frame(0.25);
    timer.ManualFixedUpdate();
    ASSERT_EQ(rates.size(), 1u);
    EXPECT_FLOAT_EQ(rates[0], 0.25f);
}

TEST(ManualTimer, StoppedOrCompletedTimerIgnoresAdvances) {
    Clock clock(0.25f);
    clock.Frame(0.25);
    int calls = 0;
    ManualTimer timer(0.5f);
    timer.OnUpdate = [&](float) { ++calls; };
    timer.OnCompleted = [&] { ++calls; };

    clock.Frame(0.25);
    // The timer has not been started yet, so neither its own callbacks nor the ones passed in may
    // run.
    timer.ManualUpdate([&](float) { ++calls; }, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(timer.ElapsedTime(), 0.0f);

    timer.Start();
    clock.Frame(0.5);
    timer.ManualUpdate();
    ASSERT_TRUE(timer.IsCompleted());
    // Completing has already counted a call, so the count starts again for the advances that must
    // be ignored.
    calls = 0;
    const float elapsed = timer.ElapsedTime();
    clock.Frame(0.25);
    timer.ManualUpdate([&](float) { ++calls; }, [&] { ++calls; });
    timer.ManualFixedUpdate();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(timer.ElapsedTime(), elapsed);

    // Stop also clears the completed state and takes the rate from 1 back to 0.
    timer.Stop();
    EXPECT_FALSE(timer.IsStarted());
    EXPECT_FALSE(timer.IsCompleted());
    EXPECT_EQ(timer.Rate(), 0.0f);
}

TEST(ManualTimer, StartAtAnExplicitTimeCountsFromThatTime) {
    Clock clock(0.25f);
    clock.Frame(1.0);
    ManualTimer timer(1.0f);
    // The start lies half a second before the current time of 1.0, so that half second already
    // counts.
    timer.Start(0.5f);
    clock.Frame(0.25);
    timer.ManualUpdate();  // 1.25 - 0.5
    EXPECT_FLOAT_EQ(timer.Rate(), 0.75f);
}
