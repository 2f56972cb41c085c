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
    generator_.Populate(text, settings, rect);
    for (const GlyphQuad& q : generator_.Quads())
        mesh.AddQuad(q.min, q.max, q.uvTopLeft, q.uvBottomRight, color);
}
