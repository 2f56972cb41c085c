/*
 * Places an outline by scaling its points before moving them, and generates regular polygons.
 */
#include "engine/math/shape_2d.h"

std::vector<Vec2> Shape2D::Outline() const {
    std::vector<Vec2> out;
    out.reserve(points.size());
    for (Vec2 p : points) out.push_back(position + p * scale);
    return out;
}

std::vector<Vec2> Shape2D::Circle(float radius, int sides) {
    // Fewer than 3 sides become a triangle. With a positive radius, corners run counter-clockwise
    // from (radius, 0).
    sides = std::max(3, sides);
    std::vector<Vec2> out;
    out.reserve(static_cast<size_t>(sides));
    for (int i = 0; i < sides; ++i) {
        const float a = 2.0f * Math::Pi * static_cast<float>(i) / static_cast<float>(sides);
        out.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
    return out;
}
