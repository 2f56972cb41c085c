#include "engine/render/texture.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_FAILURE_USERMSG
// A header may claim any size; larger than a GPU texture is refused before anything is allocated.
#define STBI_MAX_DIMENSIONS 8192
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/render/gpu_resources.h"

Texture::~Texture() {
    if (gpuHandle) GpuResources::TextureDestroyed(*this);
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, uint32_t rgba) {
    auto t = std::make_shared<Texture>();
    t->width = std::max(1, width);
    t->height = std::max(1, height);
    const uint8_t c[4] = {uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8), uint8_t(rgba)};
    t->pixels.resize(size_t(t->width) * t->height * 4);
    for (size_t i = 0; i < t->pixels.size(); i += 4) std::copy(c, c + 4, t->pixels.begin() + i);
    return t;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = file + ": cannot open the image";
        return nullptr;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromEncoded(bytes, file, error);
}

std::shared_ptr<Texture> Texture::FromEncoded(std::span<const uint8_t> bytes, const std::string& source,
                                              std::string* error) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = bytes.size() > static_cast<size_t>(INT32_MAX)
                        ? nullptr
                        : stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        if (error) *error = source + ": cannot decode the image (" + stbi_failure_reason() + ")";
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    t->pixels.assign(data, data + size_t(w) * h * 4);
    stbi_image_free(data);
    return t;
}
