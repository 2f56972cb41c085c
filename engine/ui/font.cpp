#include "engine/ui/font.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/texture.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

namespace {
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasFirstHeight = 256;
constexpr int kAtlasMaxHeight = 2048;
constexpr int kPadding = 1;
constexpr int kMaxPixelSize = 512;
// FreeType's own error texts (Debian builds it without FT_Error_String's table), by its documented
// way of expanding the error list.
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) {v, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST \
    { 0, nullptr }        \
    }                     \
    ;
const struct {
    int code;
    const char* text;
} kFreeTypeErrors[] =
#include FT_ERRORS_H

    std::string FreeTypeErrorText(FT_Error error) {
    for (const auto& e : kFreeTypeErrors)
        if (e.text && e.code == error) return e.text;
    return fmt::format("error {}", error);
}

// Glyph indices of the fallback face carry this bit, so one index names the face as well.
constexpr int kFallbackBit = 1 << 30;

std::atomic<uint64_t>& ChangeCounter() {
    static std::atomic<uint64_t> count{0};
    return count;
}

uint64_t GlyphKey(int glyphIndex, int pixelSize) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(pixelSize)) << 32) |
           static_cast<uint32_t>(glyphIndex);
}
}  // namespace

/// One FreeType face over bytes it owns. FreeType checks every offset and table of the file, so a
/// truncated or hostile font fails to open or to give a glyph instead of reading past its data.
struct FontFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::vector<uint8_t> data;
    int sizeSet = 0;

    ~FontFace() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    /// The error text, or empty when the face is ready.
    std::string Open(std::vector<uint8_t> bytes) {
        data = std::move(bytes);
        if (FT_Init_FreeType(&library) != 0) return "FreeType did not start";
        if (data.empty()) return "the file is empty (expected a TrueType or OpenType font)";
        FT_Error error =
            FT_New_Memory_Face(library, data.data(), static_cast<FT_Long>(data.size()), 0, &face);
        if (error != 0) {
            face = nullptr;
            return fmt::format("not a font FreeType can read ({}; expected a TrueType or OpenType font)",
                               FreeTypeErrorText(error));
        }
        if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0)
            return "a bitmap-only font (expected glyph outlines)";
        if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) return "no Unicode character map";
        return {};
    }
    float Scale(int pixelSize) const { return static_cast<float>(pixelSize) / face->units_per_EM; }
    float Advance(int glyph, int pixelSize) const {
        FT_Fixed advance = 0;
        if (glyph < 0 || glyph >= face->num_glyphs ||
            FT_Get_Advance(face, static_cast<FT_UInt>(glyph), FT_LOAD_NO_SCALE, &advance) != 0)
            return 0;
        return static_cast<float>(advance) * Scale(pixelSize);
    }
    /// The glyph rendered at `pixelSize` in face->glyph, or false (also for a glyph wider or taller
    /// than `maxSide` pixels, which a broken font can claim: one asked for 23674 x 20692 at 32).
    bool Render(int glyph, int pixelSize, int maxSide) {
        if (glyph < 0 || glyph >= face->num_glyphs) return false;
        if (sizeSet != pixelSize) {
            if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
            sizeSet = pixelSize;
        }
        // Unhinted outlines: the font's own hinting programs are not run on files from outside.
        if (FT_Load_Glyph(face, static_cast<FT_UInt>(glyph), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
            return false;
        const FT_Glyph_Metrics& size = face->glyph->metrics;
        if (size.width / 64 + 2 > maxSide || size.height / 64 + 2 > maxSide) return false;
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
        // One byte per pixel, rows top-down: the only layout the atlas copy reads.
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        return bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.pitch >= static_cast<int>(bitmap.width);
    }
};

struct Font::Impl {
    FontFace face;
    std::shared_ptr<Font> fallback;
    std::shared_ptr<Texture> atlas = std::make_shared<Texture>();
    std::unordered_map<uint64_t, Glyph> glyphs;
    mutable std::unordered_map<uint32_t, int> glyphIndices;
    uint32_t generation = 0;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;

    /// The face that holds an index and the index inside it.
    FontFace& FaceOf(int& glyphIndex) {
        if ((glyphIndex & kFallbackBit) && fallback) {
            glyphIndex &= ~kFallbackBit;
            return fallback->impl_->face;
        }
        return face;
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
    if (std::string problem = impl.face.Open(std::move(data)); !problem.empty()) {
        if (error) *error = std::move(problem);
        return nullptr;
    }
    impl.ResetAtlas(kAtlasFirstHeight);
    return font;
}

void Font::SetFallback(std::shared_ptr<Font> fallback) {
    if (fallback.get() == this) return;
    impl_->fallback = std::move(fallback);
    impl_->glyphIndices.clear();
}

std::shared_ptr<Font> Font::Default() {
    return Resources::Load<Font>("Fonts/DejaVuSans-Bold");
}

Font::LineMetrics Font::Metrics(int pixelSize) const {
    const FT_Face face = impl_->face.face;
    const float scale = impl_->face.Scale(pixelSize);
    const float ascent = face->ascender * scale, descent = face->descender * scale;
    return {ascent, descent, (face->height - face->ascender + face->descender) * scale};
}

int Font::GlyphIndex(uint32_t codepoint) const {
    auto& cache = impl_->glyphIndices;
    if (auto it = cache.find(codepoint); it != cache.end()) return it->second;
    int index = static_cast<int>(FT_Get_Char_Index(impl_->face.face, codepoint));
    if (index == 0 && impl_->fallback) {
        const int other = static_cast<int>(FT_Get_Char_Index(impl_->fallback->impl_->face.face, codepoint));
        if (other > 0 && other < kFallbackBit) index = other | kFallbackBit;
    }
    cache.emplace(codepoint, index);
    return index;
}

float Font::Advance(int glyphIndex, int pixelSize) const {
    FontFace& face = impl_->FaceOf(glyphIndex);
    return face.Advance(glyphIndex, pixelSize);
}

float Font::Kerning(int glyphA, int glyphB, int pixelSize) const {
    // Pairs across the two faces have no kerning.
    if ((glyphA & kFallbackBit) != (glyphB & kFallbackBit)) return 0;
    FontFace& face = impl_->FaceOf(glyphA);
    glyphB &= ~kFallbackBit;
    if (!FT_HAS_KERNING(face.face) || glyphA < 0 || glyphB < 0) return 0;
    FT_Vector kern{};
    if (FT_Get_Kerning(face.face, static_cast<FT_UInt>(glyphA), static_cast<FT_UInt>(glyphB),
                       FT_KERNING_UNSCALED, &kern) != 0)
        return 0;
    return static_cast<float>(kern.x) * face.Scale(pixelSize);
}

const Font::Glyph& Font::GetGlyph(int glyphIndex, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    Impl& impl = *impl_;
    uint64_t key = GlyphKey(glyphIndex, pixelSize);
    if (auto it = impl.glyphs.find(key); it != impl.glyphs.end()) return it->second;

    Glyph glyph;
    glyph.glyphIndex = glyphIndex;
    glyph.advance = Advance(glyphIndex, pixelSize);
    int inFace = glyphIndex;
    FontFace& face = impl.FaceOf(inFace);
    // A glyph spans a few ems at most, and one wider than the atlas could never be placed.
    const int maxSide = std::min(4 * pixelSize + 64, kAtlasWidth - kPadding);
    if (!face.Render(inFace, pixelSize, maxSide)) return impl.glyphs[key] = glyph;
    const FT_GlyphSlot slot = face.face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
    if (w > 0 && h > 0) {
        int ax = 0, ay = 0;
        if (!impl.Place(w, h, ax, ay)) {
            Log::Info("Font \"{}\": glyph atlas full at {} pixels high; starting it afresh", Path(),
                      impl.atlas->height);
            impl.ResetAtlas(kAtlasMaxHeight);
            if (!impl.Place(w, h, ax, ay)) return impl.glyphs[key] = glyph;  // larger than the atlas
        }
        for (int row = 0; row < h; ++row) {
            const uint8_t* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
            for (int col = 0; col < w; ++col)
                impl.atlas->pixels[((static_cast<size_t>(ay) + row) * kAtlasWidth + ax + col) * 4 + 3] =
                    source[col];
        }
        ++impl.atlas->revision;
        glyph.atlasX = ax;
        glyph.atlasY = ay;
        glyph.width = w;
        glyph.height = h;
        glyph.offsetX = slot->bitmap_left;
        glyph.offsetY = -slot->bitmap_top;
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
