#pragma once
// The device's vibration plugin and the engine's own vibrate call. Desktop has no motor: every
// pulse is recorded and logged. `SetFailing` makes the plugin's calls raise, as a broken service
// does, so error paths can be exercised.
#include <cstdint>

class DeviceVibration {
public:
    struct Pulse {
        int64_t milliseconds = 0;  ///< -1 for the device's default pattern
        bool engineCall = false;   ///< the engine's default vibrate rather than the plugin
        double time = 0;           ///< unscaled seconds since start
    };

    /// The plugin: whether the device has a vibrator (a setting on desktop, default true).
    static bool HasVibrator();
    /// Throws std::runtime_error while failing.
    static void Vibrate(int64_t milliseconds);
    /// The device's default pattern; throws std::runtime_error while failing.
    static void VibrateDefault();

    /// The engine: whether the device supports vibration (same setting as HasVibrator).
    static bool SupportsVibration();
    static void EngineVibrate();

    static void SetHasVibrator(bool hasVibrator);
    static void SetFailing(bool failing);
    static int64_t PulseCount();
    static Pulse Last();
    static void ResetRecord();
};
