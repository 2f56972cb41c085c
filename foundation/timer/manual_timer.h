#pragma once
// A progress timer its owner advances by hand, from the frame update or from the physics step.
// It turns elapsed time into a rate from 0 to 1 over a duration, after an optional delay.
#include <functional>
#include <limits>

class ManualTimer {
public:
    using Callback = std::function<void()>;
    using RateCallback = std::function<void(float)>;

    /// Called at every start.
    Callback OnStarted;
    /// Called with the raw rate (negative during the delay) while the timer is not complete.
    RateCallback OnUpdate;
    /// Called when the rate reaches 1.
    Callback OnCompleted;

    explicit ManualTimer(float duration = 1.0f) : _duration(duration) {}

    /// Seconds since the end of the delay (negative during the delay).
    float ElapsedTime() const { return _elapsedTime; }
    bool IsDelaying() const { return _delay > 0 && _elapsedTime < 0; }
    /// Progress held within [0, 1].
    float Rate() const;
    float Duration() const { return _duration; }
    float RemainingTime() const { return _duration - _elapsedTime; }
    /// Clock time of the last start; -infinity while stopped.
    float StartTime() const { return _startTime; }
    bool IsStarted() const { return _startTime >= 0; }
    bool IsCompleted() const { return _rate >= 1; }

    void SetDuration(float duration) { _duration = duration; }
    void SetDelay(float delay) { _delay = delay; }
    void EnabledLoop(bool enabled) { _enabledLoop = enabled; }

    /// Starts at clock time t; a t that is not above 0 means now on the physics clock.
    void Start(float t = -std::numeric_limits<float>::infinity());
    void Stop();
    /// Advances by the frame clock; the extra callbacks run after the timer's own.
    void ManualUpdate(const RateCallback& onUpdate = {}, const Callback& onCompleted = {});
    /// Advances by the physics clock; the extra callbacks run after the timer's own.
    void ManualFixedUpdate(const RateCallback& onUpdate = {}, const Callback& onCompleted = {});

private:
    void Advance(float now, const RateCallback& onUpdate, const Callback& onCompleted);

    float _startTime = -std::numeric_limits<float>::infinity();
    float _duration;
    bool _enabledLoop = false;
    float _prevTime = 0;
    float _elapsedTime = 0;
    float _delay = 0;
    float _rate = -1;
};
