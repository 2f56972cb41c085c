#pragma once
// Text drawn with a 16 x 16 grid bitmap font (one cell per character code, row 0 at the top) over
// a background quad. The background samples the centre of cell 127, which the font keeps solid.
// Sizes are canvas units.
#include <string>

#include "engine/core/asset.h"
#include "engine/core/resources.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace Zenlo::HyperCasual {

class DebugText : public Graphic {
public:
    AssetRef<Texture> fontTexture;
    Color backGroundColor{0, 0, 0, 0.5f};
    float charWidth = 16;
    float charSpace = 1;
    float lineHeight = 36;
    float margin = 8;

    void Fields(FieldVisitor& v) override;
    void PopulateMesh(UiMesh& mesh, const Rect& rect) override;
    const Texture* MainTexture() const override { return fontTexture.Get(); }

    const std::string& Text() const { return text; }
    /// The geometry follows on the next layout.
    void SetText(std::string_view value) { text.assign(value); }

private:
    std::string text;
};

}  // namespace Zenlo::HyperCasual
