/*
 * Converts between decibels and linear amplitude gain.
 */
#include "foundation/sound/decibel.h"

#include <cmath>
#include <limits>

namespace Zenlo {

float FromDecibel(float decibel) {
    // -20 dB gives 0.1.
    return std::pow(10.0f, decibel / 20.0f);
}

float ToDecibel(float value) {
    // Zero and negative gains have no finite logarithm, hence the floor.
    return value > 0 ? 20.0f * std::log10(value) : std::numeric_limits<float>::lowest();
}

}  // namespace Zenlo
