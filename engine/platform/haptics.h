#pragma once
// The haptics library's emphasis pattern. Desktop has no actuator: every pattern is recorded and
// logged, so tests and tools can count the ticks.
#include <cstdint>

class Haptics {
public:
    struct Pattern {
        float amplitude = 0;  ///< 0 to 1
        float frequency = 0;  ///< 0 to 1
        double time = 0;      ///< unscaled seconds since start
    };

    /// One short emphasis tick; amplitude and frequency are clamped to 0...1.
    static void PlayEmphasis(float amplitude, float frequency);

    static int64_t PlayedCount();
    static Pattern Last();
    static void ResetRecord();
};
