// Feeds arbitrary bytes to the font loader, then lays out and rasterises glyphs of what loads.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (Log::SetEcho(false), true);
    (void)quiet;
    std::string error;
    auto font = Font::FromTtf(std::vector<uint8_t>(data, data + size), &error);
    if (!font) return 0;
    font->Metrics(32);
    int previous = 0;
    for (char32_t c : U"Ag W0é日本語?") {
        const int glyph = font->GlyphIndex(c);
        font->Advance(glyph, 32);
        font->Kerning(previous, glyph, 32);
        font->GetGlyph(glyph, 32);
        font->GetGlyph(glyph, 7);
        previous = glyph;
    }
    return 0;
}
