/*
 * Morphs a mesh on the CPU by adding weighted shape offsets to the base positions and normals,
 * then marks the output's vertices as changed.
 */
#include "engine/render/blend_shapes.h"

#include <algorithm>

#include "engine/render/mesh.h"

bool BlendShapes::AnyWeight(const Mesh& base, std::span<const float> weights) {
    const size_t n = std::min(weights.size(), base.blendShapes.size());
    // Weights beyond the mesh's shapes are ignored, and a negative weight counts as set.
    return std::any_of(weights.begin(), weights.begin() + ptrdiff_t(n), [](float w) { return w != 0.0f; });
}

void BlendShapes::Apply(const Mesh& base, std::span<const float> weights, Mesh& out) {
    // Starting from the base on each call keeps earlier morphs from adding up.
    out.positions = base.positions;
    out.normals = base.normals;
    const size_t count = std::min(weights.size(), base.blendShapes.size());
    bool normalsMoved = false;
    for (size_t s = 0; s < count; ++s) {
        // A weight of 50 adds half of each offset.
        const float k = weights[s] / kMaxWeight;
        if (k == 0.0f) continue;
        const BlendShape& shape = base.blendShapes[s];
        const size_t n = std::min(shape.deltaPositions.size(), out.positions.size());
        for (size_t i = 0; i < n; ++i) out.positions[i] += shape.deltaPositions[i] * k;
        const size_t m = std::min(shape.deltaNormals.size(), out.normals.size());
        for (size_t i = 0; i < m; ++i) out.normals[i] += shape.deltaNormals[i] * k;
        normalsMoved = normalsMoved || m > 0;
    }
    // Summed offsets change a normal's length, so unit length is restored once, after the last
    // shape.
    if (normalsMoved)
        for (Vec3& normal : out.normals) normal = Math::Normalized(normal);
    out.MarkVerticesChanged();
}
