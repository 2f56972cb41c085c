/*
 * Sends vibration requests to the device through one time gate shared by all the Vibrate methods,
 * which drops a request that comes too soon.
 */
#include "services/hypercasual/vibrator.h"

#include <chrono>

#include "engine/core/log.h"
#include "engine/platform/device_vibration.h"

namespace Zenlo::HyperCasual {

Vibrator& Vibrator::Instance() {
    static Vibrator instance([] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    });
    return instance;
}

Vibrator::Vibrator(Clock clock) : Enabled(DeviceVibration::HasVibrator()), clock_(std::move(clock)) {}

// After a pulse at 10.0 s, a request at 10.1 is refused and leaves lastFireTime alone, so one at
// 10.125 passes.
bool Vibrator::TryFire() {
    const double now = clock_();
    if (now - lastFireTime < minInterval) return false;
    lastFireTime = now;
    return true;
}

// A negative length selects the device default. The time slot is taken before the device call, so
// a failed pulse also delays the next one.
void Vibrator::Pulse(int64_t milliseconds) {
    if (!TryFire()) return;
    try {
        if (milliseconds < 0)
            DeviceVibration::VibrateDefault();
        else
            DeviceVibration::Vibrate(milliseconds);
    } catch (const std::exception& e) {
        Log::Exception(e.what());
        if (OnError) OnError(e);
    }
}

void Vibrator::VibrateWeak() {
    Pulse(AndroidWeakDuration);
}
void Vibrator::VibrateStrong() {
    Pulse(AndroidStrongDuration);
}
void Vibrator::VibrateDefault() {
    Pulse(-1);
}

void Vibrator::VibrateEngineDefault() {
    if (TryFire() && DeviceVibration::SupportsVibration()) DeviceVibration::EngineVibrate();
}

}  // namespace Zenlo::HyperCasual
