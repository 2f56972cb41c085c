#pragma once
// A closed outline placed in the plane: its points scaled about their origin, then moved.
#include <vector>

#include "engine/math/math.h"

struct Shape2D {
    std::vector<Vec2> points;
    Vec2 position{0.0f};
    Vec2 scale{1.0f};

    /// The placed outline.
    std::vector<Vec2> Outline() const;
    /// A regular polygon of `sides` corners round the origin (at least 3).
    static std::vector<Vec2> Circle(float radius, int sides);
};
