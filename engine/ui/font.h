#pragma once
// A TrueType or OpenType font (loaded by path from a ".ttf" file, read by FreeType) and its glyph
// atlas: glyphs are rasterised on first use, per pixel size, into one texture that every text of the
// font shares. Characters the font lacks come from its fallback font, glyph by glyph.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"

class Texture;

class Font final : public Asset {
public:
    struct Glyph {
        int glyphIndex = 0;
        /// Pixel rect in the atlas (empty for blank glyphs such as the space).
        int atlasX = 0, atlasY = 0, width = 0, height = 0;
        /// Bitmap's top-left corner from the pen on the baseline, pixels, y down.
        int offsetX = 0, offsetY = 0;
        /// Pen advance in pixels.
        float advance = 0;
    };
    /// Vertical metrics in pixels; descent is negative (below the baseline).
    struct LineMetrics {
        float ascent = 0, descent = 0, lineGap = 0;
    };

    Font();
    ~Font() override;

    /// Resource path of the font that fonts loaded by path fall back to (Japanese and Chinese).
    static constexpr const char* FallbackPath = "Fonts/DroidSansFallback-Subset";

    /// Reads font data; null with `error` set when it is not a font FreeType can read.
    static std::shared_ptr<Font> FromTtf(std::vector<uint8_t> data, std::string* error);
    /// Characters this font lacks are drawn from `fallback` (into this font's atlas); null: none.
    void SetFallback(std::shared_ptr<Font> fallback);
    /// The font texts use when none is set: "Fonts/DejaVuSans-Bold" (null if it is missing).
    static std::shared_ptr<Font> Default();

    /// Metrics of the font at `pixelSize` pixels per em.
    LineMetrics Metrics(int pixelSize) const;
    /// Glyph index of a code point, perhaps one of the fallback font (0, the missing-glyph box, when
    /// neither has it).
    int GlyphIndex(uint32_t codepoint) const;
    float Advance(int glyphIndex, int pixelSize) const;
    float Kerning(int glyphA, int glyphB, int pixelSize) const;
    /// The glyph at `pixelSize`, rasterised into the atlas on first use.
    const Glyph& GetGlyph(int glyphIndex, int pixelSize);

    /// White pixels with the glyph coverage in alpha.
    const Texture* Atlas() const;
    /// Bumped whenever the atlas is cleared to make room: glyphs fetched before are stale.
    uint32_t AtlasGeneration() const;
    /// Counts atlas growths and clears of every font; a frame's UI is rebuilt when it changes.
    static uint64_t AtlasChangeCount();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
