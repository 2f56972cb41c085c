/*
 * Lays a string out in two stages that share the member buffers. Populate decodes the text to code
 * points and glyph indices, picks a size (by bisection when best fit is on) and calls Emit, which
 * breaks the lines, places them by alignment and writes one quad per glyph that has pixels.
 * Measuring is done in pixels and results are scaled back to layout units. Texture coordinates
 * stay in atlas pixels until emission is over, because rasterising can change the atlas.
 */
#include "engine/ui/text_generator.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture.h"
#include "engine/ui/font.h"

namespace {
constexpr uint32_t kReplacement = 0xFFFD;
// Absorbs float rounding, so a line exactly as wide as its rect is not wrapped.
constexpr float kFitSlack = 0.01f;  // pixels

// Malformed bytes never stop decoding: each failure yields one replacement and advances a single
// byte. E2 82 41 gives two replacements and then 'A'.
void DecodeUtf8(std::string_view s, std::vector<uint32_t>& out) {
    out.clear();
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<uint8_t>(s[i]);
        uint32_t cp = 0;
        size_t length = 0;
        if (c < 0x80) {
            cp = c, length = 1;
        } else if ((c >> 5) == 0x6) {
            cp = c & 0x1F, length = 2;
        } else if ((c >> 4) == 0xE) {
            cp = c & 0x0F, length = 3;
        } else if ((c >> 3) == 0x1E) {
            cp = c & 0x07, length = 4;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Tested before the loop, so a sequence cut off by the end of the string is not read past
        // it.
        bool valid = i + length <= s.size();
        for (size_t k = 1; valid && k < length; ++k) {
            auto next = static_cast<uint8_t>(s[i + k]);
            valid = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!valid) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        if (cp != '\r') out.push_back(cp);  // "\r\n" is one line break
        i += length;
    }
}

// Fits and Emit both round through here, so a size is measured exactly as it is drawn: 15 at scale
// 1.5 is 22.5 and becomes 23.
int PixelSize(int size, float scale) {
    return std::clamp(static_cast<int>(std::lround(size * scale)), 1, 512);
}
}  // namespace

void TextGenerator::Populate(std::string_view text, const TextGenerationSettings& s, const Rect& rect) {
    quads_.clear();
    lines_.clear();
    fontSizeUsed_ = s.fontSize;
    // The results are already cleared, so an early return leaves no quads or lines of an earlier
    // text.
    if (!s.font || text.empty() || s.scaleFactor <= 0) return;

    DecodeUtf8(text, codepoints_);
    // Both arrays share one index. The 0 stored for a line break is only a placeholder: BreakLines
    // keeps '\n' out of its ranges.
    glyphIndices_.resize(codepoints_.size());
    for (size_t i = 0; i < codepoints_.size(); ++i)
        glyphIndices_[i] = codepoints_[i] == '\n' ? 0 : s.font->GlyphIndex(codepoints_[i]);

    int size = s.fontSize;
    if (s.resizeTextForBestFit) {
        // A minimum above the maximum is lowered to it, leaving one size to try.
        int low = std::min(s.resizeTextMinSize, s.resizeTextMaxSize), high = s.resizeTextMaxSize;
        // The smallest size stands when nothing fits.
        size = low;
        // Bisection takes it that whatever fits at one size also fits at smaller ones. From 10 to
        // 40 it tries 25 first; if that fits it goes on with 26 to 40, otherwise with 10 to 24.
        while (low <= high) {
            int mid = (low + high) / 2;
            if (Fits(s, mid, rect)) {
                size = mid;
                low = mid + 1;
            } else {
                high = mid - 1;
            }
        }
    }
    fontSizeUsed_ = size;

    // Rasterising may clear a full atlas, which leaves the first glyphs of this text stale.
    uint32_t generation = s.font->AtlasGeneration();
    Emit(s, size, rect);
    if (generation != s.font->AtlasGeneration()) Emit(s, size, rect);

    // The size is read after the last Emit, so all quads are divided by the final atlas size:
    // pixel 64 in a 256 wide atlas becomes 0.25.
    const Texture* atlas = s.font->Atlas();
    Vec2 inverse{1.0f / static_cast<float>(atlas->width), 1.0f / static_cast<float>(atlas->height)};
    for (GlyphQuad& q : quads_) {
        q.uvTopLeft *= inverse;
        q.uvBottomRight *= inverse;
    }
}

// Greedy wrap that fills breaks_ with ranges into the code points. With glyphs 10 wide, no kerning
// and a wrap width of 45, "ab cd" would reach 50 at 'd', so it breaks at the space into "ab" and
// "cd", each 20 wide.
void TextGenerator::BreakLines(const TextGenerationSettings& s, int pixelSize, float wrapWidth) {
    Font& font = *s.font;
    // Kerning counts only between glyphs inside the range, so the first glyph of a line gets none.
    auto measure = [&](int begin, int end) {
        float width = 0;
        for (int i = begin; i < end; ++i) {
            if (i > begin) width += font.Kerning(glyphIndices_[i - 1], glyphIndices_[i], pixelSize);
            width += font.Advance(glyphIndices_[i], pixelSize);
        }
        return width;
    };
    auto push = [&](int begin, int end) {
        while (end > begin && codepoints_[end - 1] == ' ') --end;
        breaks_.push_back({begin, end, measure(begin, end)});
    };

    breaks_.clear();
    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    const int count = static_cast<int>(codepoints_.size());
    int lineStart = 0, lastSpace = -1;
    float width = 0;
    for (int i = 0; i < count; ++i) {
        uint32_t cp = codepoints_[i];
        if (cp == '\n') {
            push(lineStart, i);
            lineStart = i + 1;
            width = 0;
            lastSpace = -1;
            continue;
        }
        float advance = font.Advance(glyphIndices_[i], pixelSize);
        if (i > lineStart) advance += font.Kerning(glyphIndices_[i - 1], glyphIndices_[i], pixelSize);
        // Spaces hang past the edge; anything else that crosses it starts a new line.
        if (wrap && cp != ' ' && i > lineStart && width + advance > wrapWidth + kFitSlack) {
            // With a space on this line the break goes there and the space is dropped; otherwise
            // the word is longer than the line and is cut before this glyph.
            if (lastSpace >= lineStart) {
                push(lineStart, lastSpace);
                lineStart = lastSpace + 1;
            } else {
                push(lineStart, i);
                lineStart = i;
            }
            lastSpace = -1;
            // Glyphs of the unfinished word move down with it, so the new line starts with their
            // width.
            width = measure(lineStart, i);
            advance = font.Advance(glyphIndices_[i], pixelSize);
            if (i > lineStart) advance += font.Kerning(glyphIndices_[i - 1], glyphIndices_[i], pixelSize);
        }
        if (cp == ' ') lastSpace = i;
        width += advance;
    }
    // Pushed even when empty: "a\n" gives two lines, the second without glyphs.
    push(lineStart, count);
}

// The first line needs only the glyph height, each further one a full line height. With ascent 12,
// descent -4, gap 2 and spacing 1, those are 16 and 18, so a height of 50 holds 1 + floor(34.01 /
// 18) = 2 lines.
int TextGenerator::LinesThatFit(const TextGenerationSettings& s, int pixelSize, float height) const {
    Font::LineMetrics m = s.font->Metrics(pixelSize);
    float glyphHeight = m.ascent - m.descent;
    float lineHeight = (glyphHeight + m.lineGap) * s.lineSpacing;
    if (height + kFitSlack < glyphHeight) return 0;
    // Lines that do not move down take no further height, so all of them fit.
    if (lineHeight <= 0) return static_cast<int>(breaks_.size());
    return 1 + static_cast<int>(std::floor((height - glyphHeight + kFitSlack) / lineHeight));
}

// Overwrites breaks_ with the lines of the size tried, which is why Emit breaks them again. The
// width test matters when wrapping is off or a single glyph is wider than the rect.
bool TextGenerator::Fits(const TextGenerationSettings& s, int size, const Rect& rect) {
    int pixelSize = PixelSize(size, s.scaleFactor);
    float width = rect.width * s.scaleFactor;
    BreakLines(s, pixelSize, width);
    if (static_cast<int>(breaks_.size()) > LinesThatFit(s, pixelSize, rect.height * s.scaleFactor))
        return false;
    return std::all_of(breaks_.begin(), breaks_.end(),
                       [&](const Break& b) { return b.width <= width + kFitSlack; });
}

void TextGenerator::Emit(const TextGenerationSettings& s, int size, const Rect& rect) {
    quads_.clear();
    lines_.clear();
    Font& font = *s.font;
    const int pixelSize = PixelSize(size, s.scaleFactor);
    const float unit = 1.0f / s.scaleFactor;  // layout units per pixel
    BreakLines(s, pixelSize, rect.width * s.scaleFactor);

    Font::LineMetrics m = font.Metrics(pixelSize);
    float lineHeight = (m.ascent - m.descent + m.lineGap) * s.lineSpacing;
    int count = static_cast<int>(breaks_.size());
    if (s.verticalOverflow == VerticalWrapMode::Truncate)
        count = std::min(count, LinesThatFit(s, pixelSize, rect.height * s.scaleFactor));
    if (count <= 0) return;
    // Three lines of height 18 with ascent 12 and descent -4 take 36 + 16 = 52 pixels, or 26 units
    // at scale 2.
    float blockHeight = ((count - 1) * lineHeight + m.ascent - m.descent) * unit;

    // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, so row 1 and
    // column 2.
    int row = static_cast<int>(s.alignment) / 3, column = static_cast<int>(s.alignment) % 3;
    float top = row == 0 ? rect.y + rect.height
                         : (row == 1 ? rect.y + (rect.height + blockHeight) * 0.5f : rect.y + blockHeight);

    for (int line = 0; line < count; ++line) {
        const Break& b = breaks_[line];
        TextLine out;
        out.width = b.width * unit;
        out.x = column == 0 ? rect.x
                            : (column == 1 ? rect.x + (rect.width - out.width) * 0.5f
                                           : rect.x + rect.width - out.width);
        out.baseline = top - (m.ascent + line * lineHeight) * unit;
        out.firstQuad = static_cast<int>(quads_.size());
        float pen = 0;
        for (int i = b.begin; i < b.end; ++i) {
            if (i > b.begin) pen += font.Kerning(glyphIndices_[i - 1], glyphIndices_[i], pixelSize);
            const Font::Glyph& g = font.GetGlyph(glyphIndices_[i], pixelSize);
            // A glyph with an empty bitmap gets no quad but still moves the pen, so quadCount can
            // be less than the number of characters.
            if (g.width > 0 && g.height > 0) {
                GlyphQuad q;
                // Whole pixels keep the glyph bitmaps sharp.
                float left = std::round(pen) + static_cast<float>(g.offsetX);
                // offsetY counts down from the baseline to the bitmap's top: -10 with height 12
                // spans from 10 pixels above it to 2 below.
                q.min = {out.x + left * unit, out.baseline - static_cast<float>(g.offsetY + g.height) * unit};
                q.max = {q.min.x + static_cast<float>(g.width) * unit,
                         out.baseline - static_cast<float>(g.offsetY) * unit};
                // Atlas pixels for now; Populate turns them into texture coordinates.
                q.uvTopLeft = {static_cast<float>(g.atlasX), static_cast<float>(g.atlasY)};
                q.uvBottomRight = {static_cast<float>(g.atlasX + g.width),
                                   static_cast<float>(g.atlasY + g.height)};
                quads_.push_back(q);
            }
            // The pen itself stays unrounded, so rounding errors do not add up along the line.
            pen += g.advance;
        }
        out.quadCount = static_cast<int>(quads_.size()) - out.firstQuad;
        lines_.push_back(out);
    }
}
