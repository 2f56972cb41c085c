#pragma once
// What the UI canvas hands to the renderer each frame: textured, coloured triangles in screen
// pixels (origin top-left, y down), in draw order, batched by texture. Triangles come in either
// winding, so draw them without face culling, blended (straight alpha: src alpha, 1 - src alpha).
#include <cstdint>
#include <vector>

#include "engine/math/math.h"

class Texture;

struct UiVertex {
    Vec2 position;  ///< screen pixels, top-left origin
    Vec2 uv;        ///< (0, 0) is the texture's top-left corner (its first row of pixels)
    Color color;
};

struct UiBatch {
    const Texture* texture = nullptr;  ///< null: plain white
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiBatch> batches;

    /// Keeps capacity, so a steady UI allocates nothing per frame.
    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
};
