/*
 * Adds up clock differences and divides them by the duration to get the rate. Start sets the
 * reference time, then Advance does the work for both update methods, which differ only in the
 * clock they read. Once complete, a timer without a loop ignores updates until the next Start.
 */
#include "foundation/timer/manual_timer.h"

#include <algorithm>

#include "engine/core/time.h"

float ManualTimer::Rate() const {
    return std::clamp(_rate, 0.0f, 1.0f);
}

void ManualTimer::Start(float t) {
    if (!(t > 0)) t = static_cast<float>(Time::FixedTime());
    _startTime = t;
    _prevTime = t;
    _rate = -1;
    // OnStarted runs before the delay is read, so a SetDelay made in it counts for this run. Delay
    // 0.5 with duration 2 starts from rate -0.25 and completes after 2.5 seconds.
    if (OnStarted) OnStarted();
    _elapsedTime = -_delay;
}

void ManualTimer::Stop() {
    _startTime = -std::numeric_limits<float>::infinity();
    _rate = -1;
}

void ManualTimer::ManualUpdate(const RateCallback& onUpdate, const Callback& onCompleted) {
    Advance(static_cast<float>(Time::SinceStart()), onUpdate, onCompleted);
}

void ManualTimer::ManualFixedUpdate(const RateCallback& onUpdate, const Callback& onCompleted) {
    Advance(static_cast<float>(Time::FixedTime()), onUpdate, onCompleted);
}

void ManualTimer::Advance(float now, const RateCallback& onUpdate, const Callback& onCompleted) {
    if (_startTime < 0 || _rate >= 1) return;
    _elapsedTime += now - _prevTime;
    _prevTime = now;
    _rate = _elapsedTime / _duration;
    if (_rate < 1) {
        if (OnUpdate) OnUpdate(_rate);
        if (onUpdate) onUpdate(_rate);
        return;
    }
    if (OnCompleted) OnCompleted();
    if (onCompleted) onCompleted();
    // A loop restarts now: time beyond the duration is dropped and the delay applies again.
    if (_enabledLoop) Start(static_cast<float>(Time::FixedTime()));
}
