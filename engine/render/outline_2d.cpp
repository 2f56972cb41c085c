/*
 * Turns world-space outlines into a slab mesh and hands it to the node's MeshFilter. Awake seeds
 * path 0 from `outerPath`, SetPath replaces or appends paths, and both end in Rebuild, which
 * regenerates the whole mesh from `paths_`.
 */
#include "engine/render/outline_2d.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/math/polygon_triangulation.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/outline_mesh.h"

void Outline2D::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("outerPath", outerPath);
    v("thickness", thickness, FieldRange::Above(0));
}

void Outline2D::Awake() {
    // Drops every path set earlier, holes included.
    paths_.assign(1, outerPath);
    Rebuild();
}

void Outline2D::SetPath(size_t index, std::vector<Vec2> points) {
    // Paths can only be appended next in line: with 2 paths, index 2 adds one, while index 3 is
    // logged and ignored.
    if (index > paths_.size()) {
        Log::Error("Outline2D on \"{}\": path {} set while it has {} paths", node()->Name(), index,
                   paths_.size());
        return;
    }
    if (index == paths_.size())
        paths_.push_back(std::move(points));
    else
        paths_[index] = std::move(points);
    Rebuild();
}

void Outline2D::Rebuild() {
    auto toLocal = [this](const std::vector<Vec2>& path) {
        std::vector<Vec2> out;
        out.reserve(path.size());
        // Using the node's own height puts the points in its plane before they are taken into
        // local space with the transform of this moment.
        const float y = node()->Position().y;
        for (Vec2 p : path) {
            const Vec3 local = node()->InverseTransformPoint(Vec3(p.x, y, p.y));
            out.emplace_back(local.x, local.z);
        }
        return out;
    };
    const std::vector<Vec2> outer = toLocal(paths_[0]);
    std::vector<std::vector<Vec2>> holes;
    // Resizing keeps the flags of existing holes, so their warnings are not repeated; new holes
    // start as inside.
    holeOutside_.resize(paths_.size(), false);
    for (size_t i = 1; i < paths_.size(); ++i) {
        std::vector<Vec2> hole = toLocal(paths_[i]);
        const bool outside = !Polygon2D::Encloses(outer, hole);
        // Said once per excursion: a moving hole would repeat it every step.
        if (outside && !holeOutside_[i])
            Log::Warning(
                "Outline2D on \"{}\": hole {} is not inside the outline; the ground stays whole there",
                node()->Name(), i);
        holeOutside_[i] = outside;
        if (!outside) holes.push_back(std::move(hole));
    }
    const float scaleY = std::fabs(node()->LossyScale().y);
    // The node's scale stretches the mesh again when drawn, so it is divided out first: thickness
    // 1 at scale 2 becomes 0.5 locally. A zero scale skips the division.
    slab_ = OutlineMesh::Extrude(outer, holes, scaleY > 0 ? thickness / scaleY : thickness);
    if (MeshFilter* filter = GetComponent<MeshFilter>()) filter->SetMesh(slab_);
}
