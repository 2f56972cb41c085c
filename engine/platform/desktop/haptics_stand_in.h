#pragma once
// Desktop has no actuator: every haptic pattern is recorded and logged, so tests and tools can
// count the ticks.
#include <cstdint>

#include "engine/platform/haptics.h"

class HapticsStandIn {
public:
    struct Pattern {
        float amplitude = 0;  ///< 0 to 1
        float frequency = 0;  ///< 0 to 1
        double time = 0;      ///< unscaled seconds since start
    };

    static int64_t PlayedCount();
    static Pattern Last();
    static void ResetRecord();
};
