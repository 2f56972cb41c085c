#pragma once
// Draws the mesh of the MeshFilter on its node.
#include "engine/render/renderer.h"

class MeshFilter;

class MeshRenderer final : public Renderer {
public:
    Bounds WorldBounds() const override;
    size_t PartCount() const override;
    RenderPart Part(size_t index) const override;

private:
    const Mesh* FilterMesh() const;
};
