#include "engine/core/time.h"

#include <algorithm>

#include "engine/core/time_state.h"

TimeState& TimeState::Get() {
    static TimeState state;
    return state;
}

float Time::DeltaTime() {
    const TimeState& t = TimeState::Get();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() { return TimeState::Get().unscaledDeltaTime; }
float Time::TimeScale() { return TimeState::Get().timeScale; }
void Time::SetTimeScale(float scale) { TimeState::Get().timeScale = std::max(0.0f, scale); }
float Time::FixedDeltaTime() { return TimeState::Get().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) { TimeState::Get().fixedDeltaTime = std::max(0.0001f, seconds); }
float Time::MaximumDeltaTime() { return TimeState::Get().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { TimeState::Get().maximumDeltaTime = std::max(0.0001f, seconds); }
double Time::SinceStart() {
    const TimeState& t = TimeState::Get();
    return t.inFixedStep ? t.fixedTime : t.time;
}
double Time::UnscaledSinceStart() { return TimeState::Get().unscaledTime; }
double Time::FixedTime() { return TimeState::Get().fixedTime; }
int64_t Time::FrameCount() { return TimeState::Get().frameCount; }
int Time::TargetFrameRate() { return TimeState::Get().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { TimeState::Get().targetFrameRate = fps; }
bool Time::InFixedStep() { return TimeState::Get().inFixedStep; }
void Time::Reset() { TimeState::Get() = TimeState{}; }
