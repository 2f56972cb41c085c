#pragma once
// A flat slab cut from 2D paths: the region inside the outer path and outside the holes, with its
// top at y = 0 and its bottom at -thickness, walls round every path. Path points (x, y) become
// (x, 0, y); faces are flat-shaded and uvs are the planar (x, z).
#include <memory>
#include <vector>

#include "engine/math/math.h"

class Mesh;

namespace OutlineMesh {

/// Null when the outer path has fewer than three points. Holes must lie inside the outer path.
std::shared_ptr<Mesh> Extrude(const std::vector<Vec2>& outer, const std::vector<std::vector<Vec2>>& holes,
                              float thickness);

}  // namespace OutlineMesh
