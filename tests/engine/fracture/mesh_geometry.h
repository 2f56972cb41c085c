#pragma once
// Closed-mesh measures for cut and fracture tests.
#include <map>
#include <tuple>

#include "engine/render/mesh.h"

/// Signed volume about `origin`: positive when faces wind outwards, and the same for every origin
/// only when the mesh is closed.
inline float Volume(const Mesh& m, Vec3 origin = Vec3(0.0f)) {
    float v = 0;
    for (const auto& s : m.submeshes)
        for (size_t t = 0; t + 2 < s.size(); t += 3) {
            const Vec3 a = m.positions[s[t]] - origin, b = m.positions[s[t + 1]] - origin,
                       c = m.positions[s[t + 2]] - origin;
            v += glm::dot(a, glm::cross(b, c)) / 6.0f;
        }
    return v;
}

/// True when the volume does not depend on the origin (no holes).
inline bool IsClosed(const Mesh& m) {
    const float v = Volume(m);
    return std::abs(Volume(m, Vec3(3, -2, 5)) - v) < 1e-3f && std::abs(Volume(m, Vec3(-4, 7, 1)) - v) < 1e-3f;
}
