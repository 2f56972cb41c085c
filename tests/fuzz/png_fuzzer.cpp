// Feeds arbitrary bytes to the image decoder; whatever decodes must hold its pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/render/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto texture = Texture::FromEncoded(std::span<const uint8_t>(data, size), "fuzz.png", &error);
    if (texture && texture->pixels.size() != static_cast<size_t>(texture->width) * texture->height * 4)
        std::abort();
    if (!texture && error.empty()) std::abort();
    return 0;
}
