#pragma once
// Lays text out in a rect: UTF-8 decoding, line breaks at '\n', word wrap, alignment, vertical
// truncation and best fit. Produces one quad per visible glyph, in layout units (y up).
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"
#include "engine/math/math.h"
#include "engine/ui/rect.h"

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
template <>
struct EnumNames<TextAnchor> {
    static constexpr std::array names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                      "MiddleLeft", "MiddleCenter", "MiddleRight",
                                      "LowerLeft",  "LowerCenter",  "LowerRight"};
};
template <>
struct EnumNames<HorizontalWrapMode> {
    static constexpr std::array names{"Wrap", "Overflow"};
};
template <>
struct EnumNames<VerticalWrapMode> {
    static constexpr std::array names{"Truncate", "Overflow"};
};

struct TextGenerationSettings {
    Font* font = nullptr;
    /// Em size in layout units.
    int fontSize = 14;
    /// Multiplies the font's line height.
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    /// Truncate drops the lines that do not fit the rect's height.
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    /// Picks the largest size in [resizeTextMinSize, resizeTextMaxSize] at which everything fits.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    /// Screen pixels per layout unit; glyphs are rasterised at fontSize × scaleFactor pixels.
    float scaleFactor = 1.0f;
};

struct GlyphQuad {
    Vec2 min, max;
    Vec2 uvTopLeft, uvBottomRight;
};

struct TextLine {
    int firstQuad = 0;
    int quadCount = 0;
    /// Left end and width of the line's pen run, layout units.
    float x = 0;
    float width = 0;
    float baseline = 0;
};

class TextGenerator {
public:
    /// Lays `text` out in `rect` (layout units). Without a font it produces nothing.
    void Populate(std::string_view text, const TextGenerationSettings& settings, const Rect& rect);

    const std::vector<GlyphQuad>& Quads() const { return quads_; }
    const std::vector<TextLine>& Lines() const { return lines_; }
    /// The size the last Populate used (the best fit when that is on).
    int FontSizeUsed() const { return fontSizeUsed_; }

private:
    struct Break {
        int begin, end;  // code point range, trailing spaces excluded from `end`
        float width;     // pixels
    };
    void BreakLines(const TextGenerationSettings& s, int pixelSize, float wrapWidthPixels);
    int LinesThatFit(const TextGenerationSettings& s, int pixelSize, float heightPixels) const;
    bool Fits(const TextGenerationSettings& s, int size, const Rect& rect);
    void Emit(const TextGenerationSettings& s, int size, const Rect& rect);

    std::vector<uint32_t> codepoints_;
    std::vector<int> glyphIndices_;
    std::vector<Break> breaks_;
    std::vector<GlyphQuad> quads_;
    std::vector<TextLine> lines_;
    int fontSizeUsed_ = 0;
};
