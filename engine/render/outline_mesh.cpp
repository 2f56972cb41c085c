/*
 * Extrudes a triangulated 2D region into a closed slab. Extrude lays down the top vertices, then
 * the bottom ones, indexes both faces from a single triangulation, and lets AddWalls append a
 * strip of quads for each path. Faces and walls share no vertices, which keeps the edges hard.
 */
#include "engine/render/outline_mesh.h"

#include <algorithm>

#include "engine/math/polygon_triangulation.h"
#include "engine/render/mesh.h"

namespace OutlineMesh {
namespace {

// `path` is a copy because it may have to be reversed. `counterClockwise` is true for the outer
// path and false for holes, which puts the solid on the left of each edge.
void AddWalls(Mesh& m, std::vector<Vec2> path, bool counterClockwise, float thickness) {
    if ((Polygon2D::SignedArea(path) > 0) != counterClockwise) std::reverse(path.begin(), path.end());
    auto& idx = m.submeshes[0];
    float along = 0;
    for (size_t i = 0, n = path.size(); i < n; ++i) {
        const Vec2 p = path[i], q = path[(i + 1) % n];
        const float length = glm::length(q - p);
        // Repeated points, such as a closing point equal to the first, would divide by zero below.
        if (length <= 0) continue;
        // The solid lies left of every edge once the outer path runs counter-clockwise and the
        // holes clockwise, so the right side faces out.
        const Vec2 out = Vec2(q.y - p.y, p.x - q.x) / length;
        const Vec3 normal(out.x, 0, out.y);
        const uint32_t base = static_cast<uint32_t>(m.positions.size());
        const Vec3 corners[4] = {
            {p.x, 0, p.y}, {q.x, 0, q.y}, {q.x, -thickness, q.y}, {p.x, -thickness, p.y}};
        const Vec2 uvs[4] = {
            {along, 0}, {along + length, 0}, {along + length, -thickness}, {along, -thickness}};
        for (int k = 0; k < 4; ++k) {
            m.positions.push_back(corners[k]);
            m.normals.push_back(normal);
            m.uvs.push_back(uvs[k]);
        }
        // Carries u on round the path, so the texture continues from one wall to the next at path
        // scale.
        along += length;
        uint32_t tris[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        for (int t = 0; t < 6; t += 3) {
            const Vec3 a = m.positions[tris[t]], b = m.positions[tris[t + 1]], c = m.positions[tris[t + 2]];
            // Compares the winding with the wall's normal, so the triangles face out whichever
            // sign `thickness` has.
            if (glm::dot(glm::cross(b - a, c - a), normal) < 0) std::swap(tris[t + 1], tris[t + 2]);
            idx.insert(idx.end(), {tris[t], tris[t + 1], tris[t + 2]});
        }
    }
}

}  // namespace

std::shared_ptr<Mesh> Extrude(const std::vector<Vec2>& outer, const std::vector<std::vector<Vec2>>& holes,
                              float thickness) {
    if (outer.size() < 3) return nullptr;
    auto mesh = std::make_shared<Mesh>();
    Mesh& m = *mesh;
    m.submeshes.resize(1);
    const std::vector<uint32_t> tris = Polygon2D::Triangulate(outer, holes);
    std::vector<Vec2> points = outer;
    // The triangle indices count through the outer points and then each hole in turn, so this
    // order must match. Short holes are appended too, to keep the numbering, though they get no
    // walls.
    for (const auto& hole : holes) points.insert(points.end(), hole.begin(), hole.end());

    // Top and bottom: the same triangles, each face with its own vertices for a flat normal.
    const uint32_t count = static_cast<uint32_t>(points.size());
    for (float y : {0.0f, -thickness})
        for (Vec2 p : points) {
            m.positions.emplace_back(p.x, y, p.y);
            m.normals.emplace_back(0, y == 0 ? 1 : -1, 0);
            m.uvs.push_back(p);
        }
    // Counter-clockwise in (x, z) faces down in our left-handed world: the top takes them reversed.
    auto& idx = m.submeshes[0];
    for (size_t t = 0; t + 2 < tris.size(); t += 3)
        idx.insert(idx.end(), {tris[t], tris[t + 2], tris[t + 1]});
    // Bottom vertices start at `count`. For a square without holes count is 4, and triangle (0, 1,
    // 2) becomes (0, 2, 1) on top and (4, 5, 6) below.
    for (size_t t = 0; t + 2 < tris.size(); t += 3)
        idx.insert(idx.end(), {count + tris[t], count + tris[t + 1], count + tris[t + 2]});

    AddWalls(m, outer, true, thickness);
    for (const auto& hole : holes)
        if (hole.size() >= 3) AddWalls(m, hole, false, thickness);
    m.MarkChanged();
    return mesh;
}

}  // namespace OutlineMesh
