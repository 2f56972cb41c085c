/*
 * Serves floats, integers, vectors and rotations from one generator shared by all callers. It
 * starts from a fixed seed, so the draws repeat from run to run until InitState reseeds it. Each
 * draw moves the shared sequence on, so adding or removing one shifts what later callers get.
 */
#include "engine/core/random.h"

namespace {
// xoshiro256** seeded through splitmix64: fast, and the same sequence on every platform.
struct Generator {
    uint64_t s[4];
    void Seed(uint64_t seed) {
        for (auto& v : s) {
            seed += 0x9e3779b97f4a7c15ull;
            uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
            v = z ^ (z >> 31);
        }
    }
    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t Next() {
        uint64_t result = Rotl(s[1] * 5, 7) * 9;
        uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};
Generator& Gen() {
    static Generator g = [] {
        Generator x;
        x.Seed(0x5eed);
        return x;
    }();
    return g;
}
}  // namespace

void Random::InitState(uint64_t seed) {
    Gen().Seed(seed);
}
uint64_t Random::NextU64() {
    return Gen().Next();
}

float Random::Value() {
    // 24 random bits over [0, 2^24] so both ends can occur.
    uint64_t bits = Gen().Next() >> 40;
    // The largest draw, 16777215, is exact in a float and divides to 1.0f.
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
    // Returns without drawing, so an empty range leaves the sequence where it was.
    if (max <= min) return min;
    // Widened to 64 bits so that max - min cannot overflow. Range(-2, 3) has span 5, and a draw of
    // 13 gives -2 + 13 % 5 = 1.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Gen().Next() % span));
}

// Redraws from the enclosing cube until a point lies inside, so the number of draws used varies.
Vec3 Random::InsideUnitSphere() {
    for (;;) {
        Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec3 Random::OnUnitSphere() {
    for (;;) {
        Vec3 p = InsideUnitSphere();
        float len = glm::length(p);
        if (len > 1e-3f) return p / len;
    }
}

Vec2 Random::InsideUnitCircle() {
    for (;;) {
        Vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Quat Random::Rotation() {
    Vec3 e(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f));
    return Math::Euler(e);
}
