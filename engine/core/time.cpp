/*
 * Each call looks up the current world's clock afresh, so switching worlds changes what these
 * functions read and write. Without a current world they share one clock that no frame advances,
 * so values set there can still be read back.
 */
#include "engine/core/time.h"

#include <algorithm>

#include "engine/core/time_state.h"
#include "engine/core/world.h"

namespace {
TimeState& State() {
    static TimeState detached;
    World* world = World::Current();
    return world ? world->Clock() : detached;
}
}  // namespace

float Time::DeltaTime() {
    const TimeState& t = State();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
float Time::TimeScale() {
    return State().timeScale;
}
void Time::SetTimeScale(float scale) {
    State().timeScale = std::max(0.0f, scale);
}
float Time::FixedDeltaTime() {
    return State().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    // The floor keeps the step above zero. World::Frame takes steps off its accumulator until less
    // than one is left, and with a step of 0 that loop would not end.
    State().fixedDeltaTime = std::max(0.0001f, seconds);
}
float Time::MaximumDeltaTime() {
    return State().maximumDeltaTime;
}
void Time::SetMaximumDeltaTime(float seconds) {
    State().maximumDeltaTime = std::max(0.0001f, seconds);
}
double Time::SinceStart() {
    const TimeState& t = State();
    return t.inFixedStep ? t.fixedTime : t.time;
}
double Time::UnscaledSinceStart() {
    return State().unscaledTime;
}
double Time::FixedTime() {
    return State().fixedTime;
}
int64_t Time::FrameCount() {
    return State().frameCount;
}
int Time::TargetFrameRate() {
    return State().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    State().targetFrameRate = fps;
}
bool Time::InFixedStep() {
    return State().inFixedStep;
}
void Time::Reset() {
    // Scale, step length and frame cap return to their defaults too; the world's fixed-step
    // accumulator lies outside the clock and keeps its remainder.
    State() = TimeState{};
}
