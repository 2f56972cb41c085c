/*
 * Flattens a node's subtree into a list of positions by recursion.
 */
#include "game/gimmicks/motion/path_points.h"

#include "engine/core/node.h"

namespace {
void Collect(const Node& node, std::vector<Vec3>& out) {
    for (const auto& child : node.Children()) {
        if (!child->ActiveSelf()) continue;
        // Pushed before the recursion, so a marker precedes its own children: A with children B
        // and C, then D, gives A, B, C, D.
        out.push_back(child->Position());
        Collect(*child, out);
    }
}
}  // namespace

std::vector<Vec3> ActiveDescendantPositions(const Node& parent) {
    std::vector<Vec3> points;
    Collect(parent, points);
    return points;
}
