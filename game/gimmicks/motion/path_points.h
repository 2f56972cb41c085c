#pragma once
// Paths authored as marker nodes: the world positions of a node's active descendants.
#include <vector>

#include "engine/math/math.h"

class Node;

/// Depth first, in scene order, `parent` itself excluded; a switched-off marker hides its subtree.
std::vector<Vec3> ActiveDescendantPositions(const Node& parent);
