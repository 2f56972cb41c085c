#pragma once
// An offscreen picture a camera renders into (Camera::targetTexture). Its colour is `texture`,
// which materials and UI images can show like any texture; the GPU backend fills it each frame.
// Asset files ".rendertexture.json": { "width": 256, "height": 256, "antiAliasing": 1 }.
#include <cstdint>
#include <memory>

#include "engine/core/asset.h"
#include "engine/render/texture.h"

class FieldVisitor;

class RenderTexture final : public Asset {
public:
    RenderTexture();
    RenderTexture(int width, int height, int antiAliasing = 1);
    ~RenderTexture() override;

    /// Pixels; changes take effect at the next render.
    int width = 256;
    int height = 256;
    /// Multisample count: 1, 2, 4 or 8.
    int32_t antiAliasing = 1;
    /// The colour result, top row first like every texture (no CPU pixels: the GPU keeps them).
    std::shared_ptr<Texture> texture;
    /// Renderer-owned GPU object (0: not created).
    uint32_t gpuHandle = 0;

    void Fields(FieldVisitor& v);
};
