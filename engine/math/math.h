#pragma once
// Vectors, quaternions and the engine's angle conventions: left-handed world, +X right, +Y up,
// +Z forward, angles in degrees, Euler angles applied z, then x, then y about fixed axes.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

namespace Math {
inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
inline constexpr float Epsilon = 1e-6f;

inline float Clamp(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}
inline int Clamp(int v, int lo, int hi) {
    return std::min(std::max(v, lo), hi);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
/// Repeats t into [0, length).
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
/// Shortest signed difference b - a in degrees, in (-180, 180].
float DeltaAngle(float a, float b);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8.0f);
}

inline float Length(Vec3 v) {
    return glm::length(v);
}
inline float SqrLength(Vec3 v) {
    return glm::dot(v, v);
}
inline float Distance(Vec3 a, Vec3 b) {
    return glm::length(a - b);
}
/// Unit vector, or zero for a vector too short to normalise.
inline Vec3 Normalized(Vec3 v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : Vec3(0.0f);
}
inline Vec3 Cross(Vec3 a, Vec3 b) {
    return glm::cross(a, b);
}
inline float Dot(Vec3 a, Vec3 b) {
    return glm::dot(a, b);
}
inline Vec3 Scale(Vec3 a, Vec3 b) {
    return a * b;
}
Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal);
/// Unsigned angle between two vectors in degrees.
float Angle(Vec3 from, Vec3 to);

/// Rotation from Euler angles in degrees: z first, then x, then y, about fixed axes.
Quat Euler(Vec3 degrees);
inline Quat Euler(float x, float y, float z) {
    return Euler(Vec3(x, y, z));
}
/// Euler angles in degrees, each in [0, 360), of a rotation (inverse of Euler).
Vec3 EulerAngles(Quat q);
Quat AngleAxis(float degrees, Vec3 axis);
/// Rotation that points +Z along forward with +Y as close to up as possible.
Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));
Quat FromToRotation(Vec3 from, Vec3 to);
Quat Slerp(Quat a, Quat b, float t);
Quat SlerpUnclamped(Quat a, Quat b, float t);
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
/// Angle in degrees between two rotations.
float Angle(Quat a, Quat b);
inline Quat Identity() {
    return Quat(1, 0, 0, 0);
}

/// Translation * rotation * scale.
Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);
}  // namespace Math

/// RGBA colour, components in [0, 1] (not clamped).
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static Color Lerp(Color a, Color b, float t);
    /// From 0xRRGGBBAA.
    static Color FromHex(uint32_t rgba);
    /// Opaque colour of hue `h` (0 to 1 round the wheel, red at both ends), saturation and value.
    static Color HSVToRGB(float h, float s, float v);
    Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    bool operator==(const Color&) const = default;
};

/// Axis-aligned box given by centre and half extents.
struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};

    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.0f; }
    void Encapsulate(Vec3 point);
    void Encapsulate(const Bounds& other);
    bool Contains(Vec3 point) const;
    bool Intersects(const Bounds& other) const;
    static Bounds FromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
};

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0, 0, 1};  ///< unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};
