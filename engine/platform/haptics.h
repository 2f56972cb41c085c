#pragma once
// The haptics library's emphasis pattern; the platform backend supplies the definition.
#include <cstdint>

class Haptics {
public:
    /// One short emphasis tick; amplitude and frequency are clamped to 0...1.
    static void PlayEmphasis(float amplitude, float frequency);
};
