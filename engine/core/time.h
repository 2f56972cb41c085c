#pragma once
// Frame clock of the current world (World::Current()): each World owns its clock and its Frame
// advances it; game code reads and sets it through these statics. With no current world they act
// on a detached clock.
#include <cstdint>

class Time {
public:
    /// Scaled frame time in seconds; inside a physics step it is the fixed step.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeScale();
    /// 0 pauses scaled time; negative values are clamped to 0.
    static void SetTimeScale(float scale);
    /// Scaled seconds per physics step (default 0.02).
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    /// Upper bound of one frame's time (default 1/3 s).
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    /// Scaled seconds since start (inside a physics step: time of that step).
    static double SinceStart();
    static double UnscaledSinceStart();
    /// Scaled time of the current physics step.
    static double FixedTime();
    static int64_t FrameCount();
    /// Frames per second the runner aims for; -1 means the platform default.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool InFixedStep();

    /// The current world's clock back to its start-up state.
    static void Reset();
};
