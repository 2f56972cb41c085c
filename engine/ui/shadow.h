#pragma once
// Draws a copy of its graphic's geometry behind it, offset and in one colour.
#include "engine/math/math.h"
#include "engine/ui/base_mesh_effect.h"

class Shadow final : public BaseMeshEffect {
public:
    Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    /// Offset in canvas units (y up: the default falls to the lower right).
    Vec2 effectDistance{1.0f, -1.0f};
    /// Multiplies the shadow's alpha by each vertex's own alpha.
    bool useGraphicAlpha = true;

    void Fields(FieldVisitor& v) override;
    void ModifyMesh(UiMesh& mesh) override;
};
