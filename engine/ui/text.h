#pragma once
// A UI text: UTF-8, laid out in its rect with the font's glyph atlas (the default font when none
// is set). Its fields can be changed at any time; it is laid out again only when the string, a
// layout setting, the rect or a glyph atlas changed since the last layout.
#include <memory>
#include <string>

#include "engine/core/asset.h"
#include "engine/core/resources.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_generator.h"

class Text : public Graphic {
public:
    Text();

    std::string text;
    AssetRef<Font> font;
    /// Em size in canvas units.
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    void Fields(FieldVisitor& v) override;
    void PopulateMesh(UiMesh& mesh, const Rect& rect) override;
    const Texture* MainTexture() const override;

    /// `font`, or the default font when none is set.
    Font* ActiveFont() const;
    /// The layout in the text's current rect (glyph quads and lines, relative to the pivot), laid
    /// out now when it is not current: headless nothing draws, so only readers lay texts out.
    const TextGenerator& Generator() const;

private:
    struct LayoutInputs {
        std::string text;
        TextGenerationSettings settings;
        Rect rect;
        uint64_t atlasChanges = 0;
    };
    bool LayoutIsCurrent(const TextGenerationSettings& settings, const Rect& rect) const;
    void EnsureLayout(const Rect& rect) const;

    // A cache of the layout, filled by whoever reads it first.
    mutable TextGenerator generator_;
    mutable LayoutInputs laidOut_;
    mutable bool hasLayout_ = false;
    mutable std::shared_ptr<Font> defaultFont_;
    mutable bool defaultFontTried_ = false;
};
