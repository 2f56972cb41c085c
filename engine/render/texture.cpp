#include "engine/render/texture.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
// Textures are PNG files only; the JPEG decoder of this stb_image version indexes past its Huffman
// tables on crafted input, so it is not compiled in.
#define STBI_ONLY_PNG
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

namespace {
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

/// The PNG without its empty IDAT chunks, or nothing when it has none. stb_image copies an empty
/// first IDAT into a buffer it has not allocated yet (a null pointer, which the C library does not
/// allow even for zero bytes); the chunks carry no data, so leaving them out changes no image.
std::vector<uint8_t> WithoutEmptyImageData(std::span<const uint8_t> bytes) {
    if (bytes.size() < 8 || !std::equal(kPngSignature, kPngSignature + 8, bytes.begin())) return {};
    std::vector<uint8_t> out(bytes.begin(), bytes.begin() + 8);
    bool dropped = false;
    size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const uint32_t length = (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
                                (uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
        const size_t chunk = std::min<size_t>(size_t{length} + 12, bytes.size() - at);
        if (length == 0 && std::equal(bytes.begin() + at + 4, bytes.begin() + at + 8, "IDAT"))
            dropped = true;
        else
            out.insert(out.end(), bytes.begin() + at, bytes.begin() + at + chunk);
        at += chunk;
    }
    out.insert(out.end(), bytes.begin() + at, bytes.end());
    return dropped ? out : std::vector<uint8_t>();
}
}  // namespace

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
    const std::vector<uint8_t> cleaned = WithoutEmptyImageData(bytes);
    if (!cleaned.empty()) bytes = cleaned;
    int w = 0, h = 0, channels = 0;
    stbi_uc* data =
        bytes.size() > static_cast<size_t>(INT32_MAX)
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
