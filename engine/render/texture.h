#pragma once
// An RGBA8 image in CPU memory. The GPU renderer uploads it on first use and again whenever
// `revision` changes; the null backend only keeps the pixels.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/asset.h"

class Texture final : public Asset {
public:
    ~Texture() override;
    int width = 0;
    int height = 0;
    /// Row-major, top row first, 4 bytes per pixel.
    std::vector<uint8_t> pixels;
    /// Bump after changing pixels so the GPU copy is refreshed.
    uint32_t revision = 0;
    bool linearFilter = true;
    /// Renderer-owned GPU object (0: not uploaded).
    uint32_t gpuHandle = 0;
    uint32_t gpuRevision = 0;

    /// A texture of one colour, 0xRRGGBBAA.
    static std::shared_ptr<Texture> Solid(int width, int height, uint32_t rgba);
    /// Decodes a PNG file to RGBA8; null with `error` naming the file and the reason.
    static std::shared_ptr<Texture> LoadFile(const std::string& file, std::string* error);
    /// Decodes PNG bytes (at most 8192 pixels a side); `source` names them in the error.
    static std::shared_ptr<Texture> FromEncoded(std::span<const uint8_t> bytes, const std::string& source,
                                                std::string* error);
};
