/*
 * Turns a string into coloured glyph quads through a cached layout. Drawing and reading both pass
 * through EnsureLayout, which gathers the settings and fills the generator again only when they
 * differ from the inputs saved with the last layout. The cache is mutable, so const readers can
 * fill it. Atlas changes count as an input because the quads hold texture coordinates into the
 * atlas.
 */
#include "engine/ui/text.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/canvas.h"

Text::Text() {
    color = Color(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f);
}

void Text::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v("text", text);
    v("font", font);
    v("fontSize", fontSize);
    v("alignment", alignment);
    v("lineSpacing", lineSpacing);
    v("horizontalOverflow", horizontalOverflow);
    v("verticalOverflow", verticalOverflow);
    v("resizeTextForBestFit", resizeTextForBestFit);
    v("resizeTextMinSize", resizeTextMinSize);
    v("resizeTextMaxSize", resizeTextMaxSize);
}

// `font` is tested before the cached default, so a font set later takes over at once.
Font* Text::ActiveFont() const {
    if (font) return font.Get();
    if (!defaultFont_ && !defaultFontTried_) {
        // Once per text: a missing default font would otherwise be looked for every frame.
        defaultFontTried_ = true;
        defaultFont_ = Font::Default();
        if (!defaultFont_)
            Log::Warning("Text on \"{}\": no font set and the default font did not load; it draws nothing",
                         node() ? node()->Name() : std::string("?"));
    }
    return defaultFont_.get();
}

const Texture* Text::MainTexture() const {
    Font* f = ActiveFont();
    return f ? f->Atlas() : nullptr;
}

void Text::PopulateMesh(UiMesh& mesh, const Rect& rect) {
    EnsureLayout(rect);
    // The colour is applied here and is no part of the layout, so changing it lays nothing out
    // again.
    for (const GlyphQuad& q : generator_.Quads())
        mesh.AddQuad(q.min, q.max, q.uvTopLeft, q.uvBottomRight, color);
}

// The reference is to the shared cache: a later layout replaces the quads and lines behind it.
const TextGenerator& Text::Generator() const {
    EnsureLayout(Frame().rect);
    return generator_;
}

void Text::EnsureLayout(const Rect& rect) const {
    TextGenerationSettings settings{
        .font = ActiveFont(),
        .fontSize = fontSize,
        .lineSpacing = lineSpacing,
        .alignment = alignment,
        .horizontalOverflow = horizontalOverflow,
        .verticalOverflow = verticalOverflow,
        .resizeTextForBestFit = resizeTextForBestFit,
        .resizeTextMinSize = resizeTextMinSize,
        .resizeTextMaxSize = resizeTextMaxSize,
        .scaleFactor = GetCanvas() ? GetCanvas()->ScaleFactor() : 1.0f,
    };
    if (!LayoutIsCurrent(settings, rect)) {
        // Counted before: when this layout's own glyphs grow or clear the atlas, the next build
        // lays it out again with every glyph in place.
        const uint64_t atlasChanges = Font::AtlasChangeCount();
        generator_.Populate(text, settings, rect);
        // If the count was 7 and Populate raised it to 8, 7 is stored; the next check sees 8 and
        // lays out once more.
        laidOut_ = {text, settings, rect, atlasChanges};
        hasLayout_ = true;
    }
}

// A setting added to TextGenerationSettings must be compared here too, or changing it would keep
// the old layout.
bool Text::LayoutIsCurrent(const TextGenerationSettings& s, const Rect& rect) const {
    const TextGenerationSettings& o = laidOut_.settings;
    return hasLayout_ && laidOut_.atlasChanges == Font::AtlasChangeCount() && laidOut_.rect == rect &&
           laidOut_.text == text && o.font == s.font && o.fontSize == s.fontSize &&
           o.lineSpacing == s.lineSpacing && o.alignment == s.alignment &&
           o.horizontalOverflow == s.horizontalOverflow && o.verticalOverflow == s.verticalOverflow &&
           o.resizeTextForBestFit == s.resizeTextForBestFit && o.resizeTextMinSize == s.resizeTextMinSize &&
           o.resizeTextMaxSize == s.resizeTextMaxSize && o.scaleFactor == s.scaleFactor;
}
