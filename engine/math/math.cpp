/*
 * Works out the larger rotation, angle, colour and box helpers. Angles are taken and returned in
 * degrees and become radians only around the trigonometric calls. Rotations built from vectors
 * fall back to identity when a needed direction is too short to normalise. The quaternion helpers
 * build on each other: RotateTowards measures with Angle, then turns through SlerpUnclamped. No
 * state is kept between calls.
 */
#include "engine/math/math.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace Math {

float DeltaAngle(float a, float b) {
    // From 350 to 10 the raw difference of -340 repeats to 20; from 10 to 350 it repeats to 340
    // and then becomes -20.
    float d = Repeat(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
    Vec3 d = target - current;
    float len = glm::length(d);
    // The zero test matters for equal points with a negative maxDistance, where dividing by len
    // would give NaN.
    if (len <= maxDistance || len == 0.0f) return target;
    return current + d / len * maxDistance;
}

Vec3 ProjectOnPlane(Vec3 v, Vec3 n) {
    // Dividing by the squared length lets n have any length above about 0.001; for a shorter one v
    // comes back unchanged.
    float sq = glm::dot(n, n);
    if (sq < Epsilon) return v;
    return v - n * (glm::dot(v, n) / sq);
}

float Angle(Vec3 from, Vec3 to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos would return NaN.
    return std::acos(Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * Rad2Deg;
}

Quat Euler(Vec3 d) {
    Quat qx = glm::angleAxis(d.x * Deg2Rad, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(d.y * Deg2Rad, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(d.z * Deg2Rad, Vec3(0, 0, 1));
    return qy * qx * qz;
}

Vec3 EulerAngles(Quat q) {
    // M = Ry * Rx * Rz; glm matrices are column-major: m[col][row].
    Mat3 m = glm::mat3_cast(glm::normalize(q));
    // This element equals -sin(x), so x comes from it alone, while y and z need cos(x) to be
    // non-zero.
    float m12 = m[2][1];
    float x, y, z;
    if (m12 < 0.9999f && m12 > -0.9999f) {
        x = std::asin(-m12);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into yaw.
        x = m12 <= -0.9999f ? Pi * 0.5f : -Pi * 0.5f;
        // At x = 90 only y - z can be recovered, at -90 only y + z: Euler(90, 30, 10) reads back
        // as (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float rad) {
        float deg = rad * Rad2Deg;
        deg = std::fmod(deg, 360.0f);
        if (deg < 0) deg += 360.0f;
        // A tiny negative angle plus 360 rounds to 360 in float, which would fall outside [0,
        // 360).
        if (deg >= 359.9999f) deg = 0.0f;
        return deg;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

Quat AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = Normalized(axis);
    if (SqrLength(n) == 0.0f) return Identity();
    return glm::angleAxis(degrees * Deg2Rad, n);
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = Normalized(forward);
    if (SqrLength(f) == 0.0f) return Identity();
    Vec3 r = glm::cross(up, f);
    if (SqrLength(r) < 1e-10f) {
        // Forward parallel to up: any perpendicular right will do.
        r = glm::cross(std::fabs(f.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    // f and r are perpendicular unit vectors, so u is unit length without another normalise.
    Vec3 u = glm::cross(f, r);
    Mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
    Vec3 a = Normalized(from), b = Normalized(to);
    if (SqrLength(a) == 0.0f || SqrLength(b) == 0.0f) return Identity();
    return glm::rotation(a, b);
}

Quat SlerpUnclamped(Quat a, Quat b, float t) {
    return glm::normalize(glm::slerp(a, b, t));
}
Quat Slerp(Quat a, Quat b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}

float Angle(Quat a, Quat b) {
    // q and -q are the same rotation, hence the absolute value. Angles below about 0.16 degrees
    // come out as 0, so RotateTowards jumps to its target there.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(std::min(d, 1.0f)) * Rad2Deg;
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Mat4 TRS(Vec3 p, Quat r, Vec3 s) {
    Mat4 m = glm::mat4_cast(r);
    // Scaling the columns equals multiplying by a scale matrix on the right, so scale acts before
    // rotation.
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4(p, 1.0f);
    return m;
}

}  // namespace Math

Color Color::Lerp(Color a, Color b, float t) {
    t = Math::Clamp01(t);
    return a + (b - a) * t;
}

Color Color::HSVToRGB(float h, float s, float v) {
    h = (h - std::floor(h)) * 6.0f;
    // A tiny negative hue can round up to exactly 6 above, and the modulo returns it to the red
    // sector. Hue 0.5 with s = v = 1 gives sector 3, f = 0 and (0, 1, 1).
    const int sector = int(h) % 6;
    const float f = h - std::floor(h);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0:
            return {v, t, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, t};
        case 3:
            return {p, q, v};
        case 4:
            return {t, p, v};
        default:
            return {v, p, q};
    }
}

Color Color::FromHex(uint32_t v) {
    return {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f,
            (v & 0xff) / 255.0f};
}

void Bounds::Encapsulate(Vec3 p) {
    // A default Bounds is a point at the origin, so growing one keeps the origin inside.
    Vec3 mn = glm::min(Min(), p), mx = glm::max(Max(), p);
    *this = FromMinMax(mn, mx);
}
void Bounds::Encapsulate(const Bounds& o) {
    Encapsulate(o.Min());
    Encapsulate(o.Max());
}
bool Bounds::Contains(Vec3 p) const {
    Vec3 mn = Min(), mx = Max();
    return p.x >= mn.x && p.y >= mn.y && p.z >= mn.z && p.x <= mx.x && p.y <= mx.y && p.z <= mx.z;
}
bool Bounds::Intersects(const Bounds& o) const {
    // Equality counts, so boxes that only touch intersect.
    Vec3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}
