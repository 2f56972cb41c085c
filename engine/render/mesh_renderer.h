#pragma once
// Draws the mesh of the MeshFilter on its node, morphed by the mesh's blend shapes at this
// renderer's weights (0 to 100 each). The morphed copy is made on the CPU when it is drawn after a
// weight or the mesh changed; with every weight at 0 the shared mesh is drawn as it is.
#include <memory>
#include <vector>

#include "engine/render/renderer.h"

class MeshFilter;

class MeshRenderer final : public Renderer {
public:
    Bounds WorldBounds() const override;
    size_t PartCount() const override;
    RenderPart Part(size_t index) const override;
    void Fields(FieldVisitor& v) override;

    /// Shapes of the drawn mesh.
    size_t BlendShapeCount() const;
    /// Clamped to 0..100; shapes the mesh lacks are ignored when drawn.
    void SetBlendShapeWeight(size_t index, float weight);
    float GetBlendShapeWeight(size_t index) const;

private:
    const Mesh* FilterMesh() const;
    /// The mesh to draw: the blended copy while a weight is set, else the filter's mesh.
    const Mesh* DrawnMesh() const;

    std::vector<float> blendShapeWeights_;
    mutable std::shared_ptr<Mesh> blended_;
    mutable const Mesh* blendedFrom_ = nullptr;
    mutable uint32_t blendedRevision_ = 0;
    mutable bool blendDirty_ = true;
};
