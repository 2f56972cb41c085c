#pragma once
// Morphs a mesh by its blend shapes: each shape's offsets added at weight / 100 (weights run from 0
// to 100, as the shapes are authored).
#include <span>

class Mesh;

namespace BlendShapes {
inline constexpr float kMaxWeight = 100.0f;

/// True when some weight of a shape the mesh has is not 0.
bool AnyWeight(const Mesh& base, std::span<const float> weights);
/// Writes `base` morphed by `weights` (one per shape; missing ones count as 0) into `out`'s
/// positions and normals; `out` must hold a copy of `base` (same vertex count). Normals are
/// renormalised.
void Apply(const Mesh& base, std::span<const float> weights, Mesh& out);
}  // namespace BlendShapes
