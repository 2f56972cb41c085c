/*
 * Lays out strings with a real font and checks the resulting lines, glyph quads and drawn
 * vertices. The fixture loads the font and puts one label in a scene. Tests change the label's
 * public fields and then run a frame, since layout results are read from the label's generator
 * after that frame. Positions inside the label use y upwards, so later lines have smaller
 * baselines. The last tests turn to the font itself: fallback glyphs, damaged data and load
 * errors.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "ui_test_scene.h"

namespace {
class TextLayout : public UiTestScene {
protected:
    // Order matters: the base fixture comes first, and the asset root and loaders must be in place
    // before the font is loaded. If the font is missing, the fatal assertion ends SetUp and the
    // test body is skipped, so the label is never used while null.
    void SetUp() override {
        UiTestScene::SetUp();
        Resources::SetRoot(FLING_ASSET_DIR);
        RegisterUiAssetLoaders();
        font = Resources::Load<Font>("Fonts/DejaVuSans-Bold");
        ASSERT_TRUE(font);
        label = AddGraphic<Text>("Label", {100, 100, 600, 300});
        label->font.Set(font);
        label->fontSize = 40;
    }
    // The reference leads to the label's own generator, which the next frame may fill again. Copy
    // out numbers that are to be compared across two calls.
    const TextGenerator& Lay() {
        world.Frame(kFrame);
        return label->Generator();
    }
    /// The label's rect in its own units (relative to its pivot, the bottom-left corner here).
    Rect Box() const { return label->Frame().rect; }

    std::shared_ptr<Font> font;
    Text* label = nullptr;
};
}  // namespace

TEST_F(TextLayout, AlignmentPlacesTheLineInTheRect) {
    label->text = "Level 12";
    const Font::LineMetrics m = font->Metrics(40);
    for (int anchor = 0; anchor < 9; ++anchor) {
        SCOPED_TRACE(anchor);
        // Anchors count row by row from the upper left: the remainder by 3 picks the column and
        // the quotient the row. Anchor 5 gives column 2 and row 1, the right end of the middle
        // row.
        label->alignment = static_cast<TextAnchor>(anchor);
        const TextGenerator& g = Lay();
        ASSERT_EQ(g.Lines().size(), 1u);
        const TextLine& line = g.Lines()[0];
        const Rect box = Box();
        float x[] = {box.x, box.x + (box.width - line.width) / 2, box.x + box.width - line.width};
        // The top edge of the line for the upper, middle and lower rows. Descent is negative, so
        // ascent - descent is the full height of the line, and the baseline lies one ascent below
        // the top.
        float top[] = {box.y + box.height, box.y + (box.height + m.ascent - m.descent) / 2,
                       box.y + m.ascent - m.descent};
        EXPECT_NEAR(line.x, x[anchor % 3], 1e-3f);
        EXPECT_NEAR(line.baseline, top[anchor / 3] - m.ascent, 1e-3f);
        EXPECT_GT(line.width, 100.0f);
        EXPECT_LT(line.width, box.width);
        // Every glyph sits on the line, inside the rect's width.
        for (const GlyphQuad& q : g.Quads()) {
            // The slack of 4 units lets a glyph's shape reach a little past the width it advances.
            EXPECT_GE(q.min.x, line.x - 4);
            EXPECT_LE(q.max.x, line.x + line.width + 4);
            EXPECT_LE(q.min.y, line.baseline + 1);  // everything reaches down to the baseline
        }
    }
}

TEST_F(TextLayout, LineBreaksStackLinesDownwards) {
    label->text = "AB\nCD\n\nE";
    const TextGenerator& g = Lay();
    ASSERT_EQ(g.Lines().size(), 4u);
    // Only the five letters have quads. Line breaks produce none, yet the empty third line still
    // counts as a line.
    ASSERT_EQ(g.Quads().size(), 5u);
    const Font::LineMetrics m = font->Metrics(40);
    // The distance holds between every pair of neighbours, the empty line included, so a blank
    // line takes up full height.
    const float lineHeight = m.ascent - m.descent + m.lineGap;
    for (size_t i = 1; i < g.Lines().size(); ++i)
        EXPECT_NEAR(g.Lines()[i - 1].baseline - g.Lines()[i].baseline, lineHeight, 1e-3f);
    EXPECT_EQ(g.Lines()[0].quadCount, 2);
    EXPECT_EQ(g.Lines()[2].quadCount, 0);
    EXPECT_LT(g.Quads()[2].max.y, g.Quads()[0].min.y);  // "C" lies wholly below "A"
    EXPECT_LT(g.Quads()[2].min.x, g.Quads()[1].min.x);  // and starts back at the left
}

TEST_F(TextLayout, WrapOverflowAndTruncate) {
    label->text = "one two three four five six seven";
    label->GetComponent<RectTransform>();
    // The height is generous so that only the width limits the text, and wrapping can be judged
    // without truncation.
    label->node()->GetComponent<RectTransform>()->sizeDelta = {220, 1000};
    EXPECT_GT(Lay().Lines().size(), 2u);
    for (const TextLine& line : label->Generator().Lines()) EXPECT_LE(line.width, 220.0f);

    label->horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(Lay().Lines().size(), 1u);
    EXPECT_GT(label->Generator().Lines()[0].width, 220.0f);

    label->horizontalOverflow = HorizontalWrapMode::Wrap;
    label->node()->GetComponent<RectTransform>()->sizeDelta = {220, 60};  // room for one line
    // At font size 40 a height of 60 leaves no space for a second line, so the wrapped rest is
    // dropped. Vertical overflow brings those lines back in the same box.
    EXPECT_EQ(Lay().Lines().size(), 1u);
    label->verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_GT(Lay().Lines().size(), 2u);
}

TEST_F(TextLayout, BestFitPicksTheLargestSizeThatFits) {
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 10;
    label->resizeTextMaxSize = 120;
    label->text = "99999";
    Lay();
    // Copied as a number before the text changes, since the generator is refilled by the next Lay.
    int shortSize = label->Generator().FontSizeUsed();
    label->text = "a much longer line of text that must shrink to fit in the box";
    Lay();
    int longSize = label->Generator().FontSizeUsed();
    EXPECT_LT(longSize, shortSize);
    EXPECT_GE(longSize, 10);
    for (const TextLine& line : label->Generator().Lines()) EXPECT_LE(line.width, Box().width + 0.01f);
    // A rough check of height: the number of lines times the font size must stay within the 300
    // units of the box.
    EXPECT_LE(label->Generator().Lines().size() * longSize, 300u);
}

TEST_F(TextLayout, GlyphsComeFromTheAtlasAndMissingOnesDrawABox) {
    label->text = "Hi 読";  // DejaVu has no kanji: the missing-glyph box stands in
    label->color = Color(1, 0.5f, 0, 1);
    world.Frame(kFrame);
    const UiDrawList& list = world.System<UiSystem>().DrawList();
    ASSERT_EQ(list.batches.size(), 1u);
    // All glyphs share one atlas, so the whole label fits in a single batch.
    EXPECT_EQ(list.batches[0].texture, font->Atlas());
    // Three visible glyphs with four corners each. The space adds no quad.
    EXPECT_EQ(list.vertices.size(), 3u * 4u);
    const Texture& atlas = *font->Atlas();
    for (const UiVertex& v : list.vertices) {
        EXPECT_EQ(v.color, label->color);
        EXPECT_GE(v.uv.x, 0.0f);
        EXPECT_LE(v.uv.y, 1.0f);
    }
    // The first glyph's cell holds coverage.
    Vec2 a = list.vertices[1].uv, b = list.vertices[3].uv;
    int covered = 0;
    // Vertices 1 and 3 are opposite corners of the first quad. Their uv values times the atlas
    // size give the pixel range to scan. Pixels have four bytes, and the fourth holds the
    // coverage.
    for (int y = static_cast<int>(a.y * atlas.height); y < static_cast<int>(b.y * atlas.height); ++y)
        for (int x = static_cast<int>(a.x * atlas.width); x < static_cast<int>(b.x * atlas.width); ++x)
            covered += atlas.pixels[(static_cast<size_t>(y) * atlas.width + x) * 4 + 3] > 128;
    EXPECT_GT(covered, 20);
}

TEST_F(TextLayout, TextWithoutAFontUsesTheDefaultAndBadFontsAreRejected) {
    label->font.Set(nullptr);
    label->text = "x";
    // One quad proves that a font was found although the label has none set.
    EXPECT_EQ(Lay().Quads().size(), 1u);
    std::string error;
    // Twelve bytes of plain text. Rejection means a null result together with a message.
    EXPECT_EQ(Font::FromTtf({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't', '!', '!'}, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST_F(TextLayout, JapaneseAndChineseComeFromTheFallbackFontGlyphByGlyph) {
    struct Case {
        const char* text;
        size_t glyphs;  // with "OK"; the space draws nothing
    };
    // The first string has 11 characters and the second 6. With the two letters of "OK" that makes
    // 13 and 8 quads.
    for (const Case& c : {Case{"データを読み込めません", 13}, Case{"读取数据失败", 8}}) {
        label->text = std::string("OK ") + c.text;
        EXPECT_EQ(Lay().Quads().size(), c.glyphs) << c.text;
    }
    // Each CJK glyph is drawn (not the missing-glyph box) into the Latin font's atlas.
    const int kana = font->GlyphIndex(U'デ');
    const int latin = font->GlyphIndex(U'O');
    // Index 0 is the missing-glyph box in TrueType fonts, so any other index means that a real
    // glyph was found.
    EXPECT_NE(kana, 0);
    EXPECT_NE(kana, latin);
    const Font::Glyph& glyph = font->GetGlyph(kana, 40);
    EXPECT_GT(glyph.width, 10);
    EXPECT_GT(glyph.height, 10);
    EXPECT_GT(glyph.advance, 30.0f) << "a full-width character";
    // The pair spans the main font and the fallback font, so no kerning applies between them.
    EXPECT_EQ(font->Kerning(latin, kana, 40), 0.0f);
}

TEST_F(TextLayout, ABrokenFontFailsWithItsFileNameAndOthersStillLoad) {
    std::ifstream in(std::string(FLING_ASSET_DIR) + "/Fonts/DejaVuSans-Bold.ttf", std::ios::binary);
    const std::vector<uint8_t> whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Also guards the cuts below: the longest takes 350000 bytes, and a shorter file would push
    // the iterator past the end.
    ASSERT_GT(whole.size(), 350000u);
    // Cut where the old parser crashed or read past its buffer; glyphs of a cut font may be blank.
    for (size_t size : {size_t{0}, size_t{12}, size_t{4096}, size_t{350000}}) {
        std::string error;
        auto cut = Font::FromTtf(std::vector<uint8_t>(whole.begin(), whole.begin() + size), &error);
        // Both outcomes are accepted. A cut font is either refused with a message, or it loads and
        // must then survive having its glyphs drawn.
        if (!cut) {
            EXPECT_FALSE(error.empty()) << size;
            continue;
        }
        for (uint32_t c : {U'A', U'g', U'W', U'é'}) cut->GetGlyph(cut->GlyphIndex(c), 40);
    }

    const std::filesystem::path root = std::filesystem::temp_directory_path() / "fling_font_test";
    std::filesystem::create_directories(root / "Fonts");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the loader opens it.
    std::ofstream(root / "Fonts/Cut.ttf", std::ios::binary)
        .write(reinterpret_cast<const char*>(whole.data()), 4096);
    std::string logged;
    // The subscriber writes to a local string by reference, so it has to be removed before that
    // string goes out of scope.
    const int id = Log::Subscribe([&](std::string_view m, std::string_view, LogLevel) { logged += m; });
    Resources::SetRoot(root.string());
    EXPECT_EQ(Resources::Load<Font>("Fonts/Cut"), nullptr);
    // The root is shared by all loads. It goes back to the real assets so that the last check can
    // show that a good font still loads after the failure.
    Resources::SetRoot(FLING_ASSET_DIR);
    Log::Unsubscribe(id);
    std::filesystem::remove_all(root);
    EXPECT_NE(logged.find("Cut.ttf"), std::string::npos) << logged;
    EXPECT_TRUE(Resources::Load<Font>("Fonts/DejaVuSans-Bold"));
}

TEST_F(TextLayout, ALaidOutTextFollowsEachChangeOfStringSettingsAndBox) {
    label->text = "Kills";
    const size_t quads = Lay().Quads().size();
    const float width = Lay().Lines()[0].width;
    label->text = "Kills 12";
    EXPECT_GT(Lay().Quads().size(), quads) << "new string";
    // The longer string still comes out narrower: eight characters at half size take less room
    // than five at full size.
    label->fontSize = 20;
    EXPECT_LT(Lay().Lines()[0].width, width) << "new size";
    label->alignment = TextAnchor::UpperRight;
    const float right = Lay().Lines()[0].x;
    // Only the box changes here, not a field of the label, and the layout has to notice that too.
    label->node()->GetComponent<RectTransform>()->sizeDelta.x += 200;
    EXPECT_GT(Lay().Lines()[0].x, right) << "a wider box moves a right-aligned line";
}
