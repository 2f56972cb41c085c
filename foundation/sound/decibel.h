#pragma once
// Sound levels in decibels: 0 dB is full gain.

namespace Zenlo {

/// Linear gain of a level: 10^(dB / 20).
float FromDecibel(float decibel);
/// Level of a linear gain: 20 log10(value), or the lowest finite float for a gain of 0 or less.
float ToDecibel(float value);

}  // namespace Zenlo
