/*
 * Computes the random waypoints of a shake and the time given to each, both sized by
 * ShakeSegments.
 */
#include "engine/tween/shake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"

size_t ShakeSegments(float duration, int vibrato) {
    // At least two segments, one swing and the return to zero: 10 per second over 0.1 s gives 1,
    // raised to 2.
    return static_cast<size_t>(std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration)));
}

void BuildShake(const ShakeShape& shape, std::vector<Vec3>& offsets, std::vector<float>& durations) {
    const int count = static_cast<int>(ShakeSegments(shape.duration, shape.vibrato));
    offsets.resize(static_cast<size_t>(count));
    durations.resize(static_cast<size_t>(count));

    float sum = 0.0f;
    for (int i = 0; i < count; ++i) {
        // Fading weights grow by one per segment, then are scaled to the duration: four segments
        // over 1 s last 0.1, 0.2, 0.3 and 0.4 s.
        float weight = shape.fadeOut ? static_cast<float>(i + 1) : 1.0f;
        durations[static_cast<size_t>(i)] = weight;
        sum += weight;
    }
    for (float& d : durations) d *= shape.duration / sum;

    float randomness = Math::Clamp(shape.randomness, 0.0f, 180.0f);
    float magnitude = shape.perAxis ? Math::Length(shape.strength) : shape.strength.x;
    // With strength 1 and four segments the swings measure 1, 0.75 and 0.5 before the final zero.
    float decay = magnitude / static_cast<float>(count);
    float angle = Random::Range(0.0f, 360.0f);
    for (int i = 0; i < count - 1; ++i) {
        // Each swing heads roughly back across the start, tilted out of the plane at random.
        if (i > 0) angle = angle - 180.0f + Random::Range(-randomness, randomness);
        Quat tilt = Math::AngleAxis(Random::Range(-randomness, randomness), Vec3(0, 1, 0));
        Vec3 dir = tilt * Vec3(std::cos(angle * Math::Deg2Rad), std::sin(angle * Math::Deg2Rad), 0.0f);
        // Multiplying by strength flattens weak axes; normalizing restores the intended size.
        Vec3 offset = shape.perAxis ? Math::Normalized(dir * shape.strength) * magnitude : dir * magnitude;
        offsets[static_cast<size_t>(i)] = offset;
        if (shape.fadeOut) magnitude -= decay;
    }
    offsets.back() = Vec3(0.0f);
}
