#pragma once
// The device's vibration plugin and the engine's own vibrate call; the platform backend supplies
// the definitions.
#include <cstdint>

class DeviceVibration {
public:
    /// The plugin: whether the device has a vibrator.
    static bool HasVibrator();
    /// Throws std::runtime_error while failing.
    static void Vibrate(int64_t milliseconds);
    /// The device's default pattern; throws std::runtime_error while failing.
    static void VibrateDefault();

    /// The engine: whether the device supports vibration.
    static bool SupportsVibration();
    static void EngineVibrate();
};
