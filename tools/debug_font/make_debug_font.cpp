// Renders the debug overlay's bitmap font: a 16 x 16 grid of cells, one per character code (row 0
// at the top), each 16 x 32 pixels, white with the glyph's coverage as alpha. Cell 127 is solid, so
// the overlay can draw its background from the same texture.
//
//   make_debug_font FONT.ttf OUT.png
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#include <stb_truetype.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {
constexpr int kCellWidth = 16;
constexpr int kCellHeight = 32;
constexpr int kWidth = kCellWidth * 16;
constexpr int kHeight = kCellHeight * 16;
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FONT.ttf OUT.png\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    stbtt_fontinfo font;
    if (ttf.empty() || !stbtt_InitFont(&font, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        std::fprintf(stderr, "%s: not a TrueType font\n", argv[1]);
        return 1;
    }

    // The largest size at which the widest glyph and the full line height fit a cell.
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    int widest = 0;
    for (int c = 33; c < 127; ++c) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font, c, &advance, &bearing);
        widest = std::max(widest, advance);
    }
    const float scale =
        std::min(float(kCellWidth - 1) / float(widest), float(kCellHeight - 2) / float(ascent - descent));
    const int baseline = 1 + int(std::lround(float(ascent) * scale));

    std::vector<unsigned char> rgba(size_t(kWidth) * kHeight * 4, 0);
    auto put = [&](int x, int y, unsigned char alpha) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
        unsigned char* p = &rgba[(size_t(y) * kWidth + x) * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = std::max(p[3], alpha);
    };
    for (int c = 33; c < 127; ++c) {
        const int cellX = (c % 16) * kCellWidth, cellY = (c / 16) * kCellHeight;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0, advance = 0, bearing = 0;
        stbtt_GetCodepointBitmapBox(&font, c, scale, scale, &x0, &y0, &x1, &y1);
        stbtt_GetCodepointHMetrics(&font, c, &advance, &bearing);
        const int w = x1 - x0, h = y1 - y0;
        if (w <= 0 || h <= 0) continue;
        std::vector<unsigned char> glyph(size_t(w) * h);
        stbtt_MakeCodepointBitmap(&font, glyph.data(), w, h, w, scale, scale, c);
        const int left = cellX + (kCellWidth - int(std::lround(float(advance) * scale))) / 2 + x0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) put(left + x, cellY + baseline + y0 + y, glyph[size_t(y) * w + x]);
    }
    for (int y = 0; y < kCellHeight; ++y)
        for (int x = 0; x < kCellWidth; ++x)
            put((127 % 16) * kCellWidth + x, (127 / 16) * kCellHeight + y, 255);

    if (!stbi_write_png(argv[2], kWidth, kHeight, 4, rgba.data(), kWidth * 4)) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    return 0;
}
