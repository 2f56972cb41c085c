#pragma once
// Short vibration pulses of two strengths through the device's vibration service, at least
// 0.125 s apart on the local clock, with an error hook.
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>

namespace Zenlo::HyperCasual {

class Vibrator {
public:
    /// Seconds on the local clock.
    using Clock = std::function<double()>;

    /// Minimum spacing of pulses in seconds.
    static constexpr double minInterval = 0.125;

    /// The shared instance, created on first use (on the steady clock).
    static Vibrator& Instance();
    /// `Enabled` is decided here, once: whether the device has a vibrator.
    explicit Vibrator(Clock clock);

    bool Enabled;
    /// Pulse lengths in milliseconds.
    int32_t AndroidWeakDuration = 16;
    int32_t AndroidStrongDuration = 125;
    /// Settings for the older motor of one phone family; not consulted on this platform.
    bool IosOldVibratorReplacementEnabled = false;
    bool IosHasOldVibrator = false;
    /// Called after a failed pulse, once the failure has been logged.
    std::function<void(const std::exception&)> OnError;

    void VibrateWeak();
    void VibrateStrong();
    /// The device's default pattern.
    void VibrateDefault();
    /// The engine's own default vibration, only when the device supports vibration; errors pass.
    void VibrateEngineDefault();

    /// Local-clock time of the last pulse (the lowest double before the first).
    double LastFireTime() const { return lastFireTime; }

private:
    /// True, and the time remembered, when the last pulse is at least minInterval ago.
    bool TryFire();
    void Pulse(int64_t milliseconds);

    Clock clock_;
    double lastFireTime = std::numeric_limits<double>::lowest();
};

}  // namespace Zenlo::HyperCasual
