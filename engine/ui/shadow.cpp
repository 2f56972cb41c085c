/*
 * Doubles a mesh so that the first half holds the offset, recoloured copies and the second half
 * the untouched originals.
 */
#include "engine/ui/shadow.h"

#include "engine/core/fields.h"

void Shadow::Fields(FieldVisitor& v) {
    BaseMeshEffect::Fields(v);
    v("effectColor", effectColor);
    v("effectDistance", effectDistance);
    v("useGraphicAlpha", useGraphicAlpha);
}

void Shadow::ModifyMesh(UiMesh& mesh) {
    // Shadow copies first, so the original draws over them.
    const size_t vertexCount = mesh.vertices.size(), indexCount = mesh.indices.size();
    mesh.vertices.resize(vertexCount * 2);
    mesh.indices.resize(indexCount * 2);
    for (size_t i = 0; i < vertexCount; ++i) {
        // The original is saved to the upper half before its old slot is overwritten. Texture
        // coordinates stay, so the shadow keeps the picture's shape.
        UiVertex& original = mesh.vertices[vertexCount + i];
        original = mesh.vertices[i];
        UiVertex& shadow = mesh.vertices[i];
        shadow.position += effectDistance;
        Color c = effectColor;
        // A shadow alpha of 0.5 on a vertex at 0.5 gives 0.25.
        if (useGraphicAlpha) c.a *= original.color.a;
        shadow.color = c;
    }
    for (size_t i = 0; i < indexCount; ++i)
        mesh.indices[indexCount + i] = mesh.indices[i] + static_cast<uint32_t>(vertexCount);
}
