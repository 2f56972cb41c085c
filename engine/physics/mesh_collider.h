#pragma once
// A mesh's shape: by default the convex hull around its points. Given triangles and not convex, the
// triangles themselves, which only a static collider (no rigid body) can be: on a body it stays a hull.
// With texture coordinates beside its triangles, rays also learn where on the texture they land.
#include <cstdint>
#include <vector>

#include "engine/physics/collider.h"

class MeshCollider final : public Collider {
public:
    void Fields(FieldVisitor& v) override;
    ColliderShape Shape() const override;

    const std::vector<Vec3>& Points() const { return points_; }
    void SetPoints(std::vector<Vec3> points);
    /// As SetPoints, copied into the collider's own storage: pooled pieces reuse it.
    void CopyPoints(const std::vector<Vec3>& points);
    void ReservePoints(size_t count) { points_.reserve(count); }
    /// Index triples into Points(); set in code only.
    const std::vector<uint32_t>& Triangles() const { return triangles_; }
    /// Replaces the shape by these triangles (no longer convex); the old shape is destroyed before
    /// the next step and the bodies resting on it are woken.
    void SetTriangles(std::vector<Vec3> points, std::vector<uint32_t> triangles);
    /// Points, triangles and one texture coordinate per point (missing ones read as zero); whether
    /// the hull or the triangles are simulated stays as Convex() says.
    void SetMesh(std::vector<Vec3> points, std::vector<uint32_t> triangles, std::vector<Vec2> uvs);
    bool HasSurface() const { return !triangles_.empty(); }
    bool TextureCoord(Vec3 origin, Vec3 direction, Vec2& uv) const override;
    bool Convex() const { return convex_; }
    void SetConvex(bool convex);

private:
    std::vector<Vec3> points_;
    std::vector<uint32_t> triangles_;
    std::vector<Vec2> uvs_;
    bool convex_ = true;
};
