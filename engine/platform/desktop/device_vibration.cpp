/*
 * Imitates a vibrating device by keeping the last pulse and a count in one shared state. The
 * plugin calls Vibrate and VibrateDefault can be made to throw, while EngineVibrate is recorded
 * regardless. Whether a vibrator is present is only reported: its absence does not stop a pulse
 * from being recorded.
 */
#include "engine/platform/desktop/device_vibration_stand_in.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace {
struct VibrationState {
    bool hasVibrator = true;
    bool failing = false;
    int64_t count = 0;
    DeviceVibrationStandIn::Pulse last;
};
VibrationState& State() {
    static VibrationState state;
    return state;
}
void Record(int64_t milliseconds, bool engineCall) {
    VibrationState& s = State();
    s.last = {milliseconds, engineCall, Time::UnscaledSinceStart()};
    ++s.count;
    // A negative length stands for a default pattern, so Vibrate(-1) is logged like
    // VibrateDefault.
    if (milliseconds < 0)
        Log::Info(engineCall ? "[Vibration] engine default" : "[Vibration] default pattern");
    else
        Log::Info("[Vibration] {} ms", milliseconds);
}
void ThrowIfFailing() {
    if (State().failing) throw std::runtime_error("vibration service unavailable");
}
}  // namespace

bool DeviceVibration::HasVibrator() {
    return State().hasVibrator;
}

void DeviceVibration::Vibrate(int64_t milliseconds) {
    // Thrown before Record, so a failed call leaves the count and the last pulse as they were.
    ThrowIfFailing();
    Record(milliseconds, false);
}

void DeviceVibration::VibrateDefault() {
    ThrowIfFailing();
    Record(-1, false);
}

bool DeviceVibration::SupportsVibration() {
    return State().hasVibrator;
}
void DeviceVibration::EngineVibrate() {
    Record(-1, true);
}

void DeviceVibrationStandIn::SetHasVibrator(bool hasVibrator) {
    State().hasVibrator = hasVibrator;
}
void DeviceVibrationStandIn::SetFailing(bool failing) {
    State().failing = failing;
}
int64_t DeviceVibrationStandIn::PulseCount() {
    return State().count;
}
DeviceVibrationStandIn::Pulse DeviceVibrationStandIn::Last() {
    return State().last;
}
// The vibrator and failure switches keep their values.
void DeviceVibrationStandIn::ResetRecord() {
    State().count = 0;
    State().last = {};
}
