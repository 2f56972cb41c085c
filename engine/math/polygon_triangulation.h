#pragma once
// Triangles covering a simple polygon with holes, by ear clipping: each hole is first joined to the
// outer path by a bridge to a vertex it can see, which leaves one path to clip.
#include <cstdint>
#include <vector>

#include "engine/math/math.h"

namespace Polygon2D {

/// The enclosed area, positive when the path winds counter-clockwise (x right, y up).
float SignedArea(const std::vector<Vec2>& path);

/// True when `point` lies strictly inside the closed path (either winding).
bool Contains(const std::vector<Vec2>& path, Vec2 point);

/// True when every point of `inner` lies strictly inside `outer` and no edges of the two cross.
bool Encloses(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner);

/// Triangles (index triples, counter-clockwise) covering `outer` minus `holes`. An index counts the
/// outer points first, then each hole's in order. Paths may wind either way; each hole must lie
/// inside the outer path and apart from the others (see Encloses). Fewer than three points give
/// nothing.
std::vector<uint32_t> Triangulate(const std::vector<Vec2>& outer,
                                  const std::vector<std::vector<Vec2>>& holes);

}  // namespace Polygon2D
