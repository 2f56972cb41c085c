#pragma once
// A convex hull around a point cloud (a mesh's vertices). It may also keep the mesh's triangles
// and texture coordinates: the hull is still what is simulated, the surface only answers where on
// the texture a ray hits.
#include <cstdint>
#include <vector>

#include "engine/physics/collider.h"

class MeshCollider final : public Collider {
public:
    void Fields(FieldVisitor& v) override;
    ColliderShape Shape() const override;

    const std::vector<Vec3>& Points() const { return points_; }
    void SetPoints(std::vector<Vec3> points);
    /// The hull of `positions`, and the surface of its triangles (index triples) with one texture
    /// coordinate per position (missing ones read as zero).
    void SetMesh(std::vector<Vec3> positions, std::vector<int32_t> triangles, std::vector<Vec2> uvs);
    bool HasSurface() const { return !triangles_.empty(); }
    bool TextureCoord(Vec3 origin, Vec3 direction, Vec2& uv) const override;
    /// Only convex hulls are simulated; kept for templates written for the common engine.
    bool Convex() const { return convex_; }
    void SetConvex(bool convex) { convex_ = convex; }

private:
    std::vector<Vec3> points_;
    std::vector<int32_t> triangles_;
    std::vector<Vec2> uvs_;
    bool convex_ = true;
};
