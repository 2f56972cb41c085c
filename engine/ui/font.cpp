#include "engine/ui/font.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/texture.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace {
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasFirstHeight = 256;
constexpr int kAtlasMaxHeight = 2048;
constexpr int kPadding = 1;
constexpr int kMaxPixelSize = 512;

std::atomic<uint64_t>& ChangeCounter() {
    static std::atomic<uint64_t> count{0};
    return count;
}

uint64_t GlyphKey(int glyphIndex, int pixelSize) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(pixelSize)) << 32) |
           static_cast<uint32_t>(glyphIndex);
}
}  // namespace

struct Font::Impl {
    std::vector<uint8_t> data;
    stbtt_fontinfo info{};
    std::shared_ptr<Texture> atlas = std::make_shared<Texture>();
    std::unordered_map<uint64_t, Glyph> glyphs;
    mutable std::unordered_map<uint32_t, int> glyphIndices;
    std::vector<uint8_t> bitmap;  // scratch for one glyph
    uint32_t generation = 0;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;

    float Scale(int pixelSize) const {
        return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    }

    void ResetAtlas(int height) {
        atlas->width = kAtlasWidth;
        atlas->height = height;
        atlas->pixels.assign(static_cast<size_t>(kAtlasWidth) * height * 4, 0);
        // White everywhere so that filtering at glyph edges blends towards white, not black.
        for (size_t i = 0; i < atlas->pixels.size(); i += 4) std::memset(&atlas->pixels[i], 255, 3);
        ++atlas->revision;
        glyphs.clear();
        shelfX = shelfY = shelfHeight = 0;
        ++generation;
        ++ChangeCounter();
    }

    void Grow() {
        int oldHeight = atlas->height;
        atlas->height = oldHeight * 2;
        atlas->pixels.resize(static_cast<size_t>(kAtlasWidth) * atlas->height * 4, 0);
        for (size_t i = static_cast<size_t>(kAtlasWidth) * oldHeight * 4; i < atlas->pixels.size(); i += 4)
            std::memset(&atlas->pixels[i], 255, 3);
        ++atlas->revision;
        ++ChangeCounter();
    }

    /// Finds room for a w × h bitmap; false when even a grown atlas has none.
    bool Place(int w, int h, int& x, int& y) {
        if (w + kPadding > kAtlasWidth) return false;
        if (shelfX + w + kPadding > kAtlasWidth) {
            shelfY += shelfHeight;
            shelfX = 0;
            shelfHeight = 0;
        }
        while (shelfY + h + kPadding > atlas->height) {
            if (atlas->height >= kAtlasMaxHeight) return false;
            Grow();
        }
        x = shelfX;
        y = shelfY;
        shelfX += w + kPadding;
        shelfHeight = std::max(shelfHeight, h + kPadding);
        return true;
    }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::FromTtf(std::vector<uint8_t> data, std::string* error) {
    auto font = std::make_shared<Font>();
    Impl& impl = *font->impl_;
    impl.data = std::move(data);
    int offset = impl.data.size() >= 12 ? stbtt_GetFontOffsetForIndex(impl.data.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&impl.info, impl.data.data(), offset)) {
        if (error) *error = "not a TrueType font (expected a .ttf file with glyph outlines)";
        return nullptr;
    }
    impl.ResetAtlas(kAtlasFirstHeight);
    return font;
}

std::shared_ptr<Font> Font::Default() {
    return Resources::Load<Font>("Fonts/DejaVuSans-Bold");
}

Font::LineMetrics Font::Metrics(int pixelSize) const {
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &lineGap);
    float scale = impl_->Scale(pixelSize);
    return {ascent * scale, descent * scale, lineGap * scale};
}

int Font::GlyphIndex(uint32_t codepoint) const {
    auto& cache = impl_->glyphIndices;
    if (auto it = cache.find(codepoint); it != cache.end()) return it->second;
    int index = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
    cache.emplace(codepoint, index);
    return index;
}

float Font::Advance(int glyphIndex, int pixelSize) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyphIndex, &advance, &bearing);
    return advance * impl_->Scale(pixelSize);
}

float Font::Kerning(int glyphA, int glyphB, int pixelSize) const {
    return stbtt_GetGlyphKernAdvance(&impl_->info, glyphA, glyphB) * impl_->Scale(pixelSize);
}

const Font::Glyph& Font::GetGlyph(int glyphIndex, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    Impl& impl = *impl_;
    uint64_t key = GlyphKey(glyphIndex, pixelSize);
    if (auto it = impl.glyphs.find(key); it != impl.glyphs.end()) return it->second;

    float scale = impl.Scale(pixelSize);
    Glyph glyph;
    glyph.glyphIndex = glyphIndex;
    glyph.advance = Advance(glyphIndex, pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&impl.info, glyphIndex, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    if (w > 0 && h > 0) {
        int ax = 0, ay = 0;
        if (!impl.Place(w, h, ax, ay)) {
            Log::Info("Font \"{}\": glyph atlas full at {} pixels high; starting it afresh", Path(),
                      impl.atlas->height);
            impl.ResetAtlas(kAtlasMaxHeight);
            if (!impl.Place(w, h, ax, ay)) return impl.glyphs[key] = glyph;  // larger than the atlas
        }
        impl.bitmap.assign(static_cast<size_t>(w) * h, 0);
        stbtt_MakeGlyphBitmap(&impl.info, impl.bitmap.data(), w, h, w, scale, scale, glyphIndex);
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
                impl.atlas->pixels[((static_cast<size_t>(ay) + row) * kAtlasWidth + ax + col) * 4 + 3] =
                    impl.bitmap[static_cast<size_t>(row) * w + col];
        ++impl.atlas->revision;
        glyph.atlasX = ax;
        glyph.atlasY = ay;
        glyph.width = w;
        glyph.height = h;
        glyph.offsetX = x0;
        glyph.offsetY = y0;
    }
    return impl.glyphs[key] = glyph;
}

const Texture* Font::Atlas() const {
    return impl_->atlas.get();
}

uint32_t Font::AtlasGeneration() const {
    return impl_->generation;
}

uint64_t Font::AtlasChangeCount() {
    return ChangeCounter().load();
}
