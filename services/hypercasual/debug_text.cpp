/*
 * Builds the quads of a debug label: first one background quad over the whole rectangle, then one
 * textured quad per visible character, running right and down from the top left margin.
 */
#include "services/hypercasual/debug_text.h"

#include "engine/core/fields.h"

namespace Zenlo::HyperCasual {
namespace {
constexpr float kCell = 1.0f / 16.0f;
// Texture coordinates (v down) of a character's cell.
Vec2 CellTopLeft(unsigned code) {
    // Sixteen cells per row: code 65 is column 1, row 4, so its corner is (0.0625, 0.25).
    return {static_cast<float>(code % 16) * kCell, static_cast<float>(code / 16) * kCell};
}
}  // namespace

void DebugText::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v("fontTexture", fontTexture);
    v("backGroundColor", backGroundColor);
    v("text", text);
    v("charWidth", charWidth);
    v("charSpace", charSpace);
    v("lineHeight", lineHeight);
    v("margin", margin);
}

void DebugText::PopulateMesh(UiMesh& mesh, const Rect& rect) {
    // Both corners get the same coordinate, (15.5/16, 7.5/16), so the quad has one flat colour. It
    // is added before the characters so that they lie over it.
    const Vec2 solid = CellTopLeft(127) + Vec2(kCell * 0.5f);
    mesh.AddQuad(rect.Min(), rect.Max(), solid, solid, backGroundColor);

    const float left = rect.x + margin;
    float x = left;
    float top = rect.y + rect.height - margin;
    for (const char c : text) {
        // Through unsigned char, bytes above 127 stay in 128 to 255 instead of turning negative.
        // Text is read byte by byte, so a multi-byte character takes several cells.
        const auto code = static_cast<unsigned char>(c);
        if (code == '\n') {
            top -= lineHeight;
            x = left;
            continue;
        }
        // Spaces and control codes draw nothing but still advance x.
        if (code > ' ') {
            const Vec2 uv = CellTopLeft(code);
            mesh.AddQuad({x, top - 2 * charWidth}, {x + charWidth, top}, uv, uv + Vec2(kCell), color);
        }
        x += charWidth + charSpace;
    }
}

}  // namespace Zenlo::HyperCasual
