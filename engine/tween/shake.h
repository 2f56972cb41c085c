#pragma once
// The waypoints of a shake: a zig-zag of offsets around the start whose size fades towards the end.
#include <vector>

#include "engine/math/math.h"

struct ShakeShape {
    float duration = 1.0f;
    /// Per-axis strength (with `perAxis`), or strength.x in every direction.
    Vec3 strength{1.0f};
    bool perAxis = false;
    /// Oscillations per second.
    int vibrato = 10;
    /// Degrees by which each swing may turn away from the exact opposite of the last (0-180).
    float randomness = 90.0f;
    bool fadeOut = true;
};

/// Waypoints of a shake of `duration` seconds and `vibrato` swings per second.
size_t ShakeSegments(float duration, int vibrato);

/// Fills `offsets` (one per segment, the last zero, so a shake ends where it began) and `durations`
/// (seconds per segment, summing to the duration; fading shakes slow down as they die out). Draws
/// from the global Random.
void BuildShake(const ShakeShape& shape, std::vector<Vec3>& offsets, std::vector<float>& durations);
