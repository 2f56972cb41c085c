#pragma once
// A triangle mesh: positions, normals, uvs and one index list per submesh (a renderer draws
// submesh i with its material i). Built in code (primitives, convex pieces, cuts with a cap
// submesh) or loaded from ".mesh.json":
//
//   { "positions": [x, y, z, ...], "normals": [x, y, z, ...], "uvs": [u, v, ...],
//     "submeshes": [[0, 1, 2, ...], [...]],        ("indices": [...] for a single submesh)
//     "blendShapes": [{"name": "Bulge", "positions": [dx, dy, dz, ...], "normals": [...]}] }
//
// Normals are computed when absent, uvs default to zero. Front faces wind clockwise seen from
// outside, as usual in a left-handed world: cross(b - a, c - a) points out of the mesh.
// Uv (0, 0) is the bottom-left of a texture.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/fields.h"
#include "engine/math/math.h"

/// The built-in shapes, sized like the usual engine primitives: a unit box, a sphere of diameter
/// 1, a capsule and a cylinder 2 high and 1 wide along Y, a 10 x 10 plane facing +Y, a unit quad
/// facing -Z.
enum class PrimitiveType { None, Box, Sphere, Capsule, Cylinder, Plane, Quad };
template <>
struct EnumNames<PrimitiveType> {
    static constexpr std::array names{"None", "Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"};
};

/// A named target shape: per-vertex offsets added at full weight (normal offsets may be absent).
struct BlendShape {
    std::string name;
    std::vector<Vec3> deltaPositions;
    std::vector<Vec3> deltaNormals;
};

class Mesh final : public Asset {
public:
    ~Mesh() override;

    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<std::vector<uint32_t>> submeshes;
    std::vector<BlendShape> blendShapes;
    /// Bumped by MarkChanged and MarkVerticesChanged, so the GPU copy is refreshed.
    uint32_t revision = 0;
    /// Bumped by MarkChanged only: while it stands, the GPU copy rewrites just the vertices.
    uint32_t topologyRevision = 0;
    /// Renderer-owned GPU object (0: not uploaded).
    uint32_t gpuHandle = 0;
    uint32_t gpuRevision = 0;

    /// Call after editing the arrays: recomputes the bounds and refreshes the GPU copy.
    void MarkChanged();
    /// Call after moving vertices only (same count, same triangles).
    void MarkVerticesChanged();
    /// Index of the blend shape called `name`, or -1.
    int BlendShapeIndex(const std::string& name) const;
    /// Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    const Bounds& LocalBounds() const { return bounds_; }
    size_t IndexCount() const;
    /// False (with the reason) when an index is out of range or an array has the wrong length.
    bool Validate(std::string* error) const;

    /// The shared instance of a built-in shape (null for None). Do not edit it; Clone it first.
    static std::shared_ptr<Mesh> Primitive(PrimitiveType type);
    std::shared_ptr<Mesh> Clone() const;

private:
    Bounds bounds_;
};
