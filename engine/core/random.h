#pragma once
// The global random source. Deterministic for a given seed on every platform (no std:: distributions).
#include <cstdint>

#include "engine/math/math.h"

class Random {
public:
    static void InitState(uint64_t seed);
    /// Uniform in [0, 1].
    static float Value();
    /// Uniform in [min, max] (floats).
    static float Range(float min, float max);
    /// Uniform in [min, max) (ints); returns min when max <= min.
    static int Range(int min, int max);
    static Vec3 InsideUnitSphere();
    static Vec3 OnUnitSphere();
    static Vec2 InsideUnitCircle();
    static Quat Rotation();
    static uint64_t NextU64();
};
