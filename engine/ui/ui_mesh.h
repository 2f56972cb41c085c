#pragma once
// The geometry one graphic builds each frame, in its local units (relative to its pivot, y up),
// before the canvas moves it to the screen.
#include <cstdint>
#include <vector>

#include "engine/ui/ui_draw_list.h"

struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;

    /// Keeps capacity.
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    void AddVertex(Vec2 position, Vec2 uv, Color color) { vertices.push_back({position, uv, color}); }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    /// An upright quad; `uvTopLeft` and `uvBottomRight` are texture coordinates (v down).
    void AddQuad(Vec2 min, Vec2 max, Vec2 uvTopLeft, Vec2 uvBottomRight, Color color) {
        auto first = static_cast<uint32_t>(vertices.size());
        AddVertex(min, {uvTopLeft.x, uvBottomRight.y}, color);
        AddVertex({min.x, max.y}, uvTopLeft, color);
        AddVertex(max, {uvBottomRight.x, uvTopLeft.y}, color);
        AddVertex({max.x, min.y}, uvBottomRight, color);
        AddTriangle(first, first + 1, first + 2);
        AddTriangle(first + 2, first + 3, first);
    }
};
