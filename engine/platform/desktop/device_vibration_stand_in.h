#pragma once
// Desktop has no motor: every pulse is recorded and logged. `SetFailing` makes the plugin's calls
// raise, as a broken service does, so error paths can be exercised. The device has a vibrator
// unless the settings say otherwise.
#include <cstdint>

#include "engine/platform/device_vibration.h"

class DeviceVibrationStandIn {
public:
    struct Pulse {
        int64_t milliseconds = 0;  ///< -1 for the device's default pattern
        bool engineCall = false;   ///< the engine's default vibrate rather than the plugin
        double time = 0;           ///< unscaled seconds since start
    };

    static void SetHasVibrator(bool hasVibrator);
    static void SetFailing(bool failing);
    static int64_t PulseCount();
    static Pulse Last();
    static void ResetRecord();
};
