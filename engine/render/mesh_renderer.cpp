/*
 * Supplies the node's filter mesh to the renderer, swapping in a morphed private copy when blend
 * weights are in use. Drawing and bounds both go through DrawnMesh, which refreshes that copy
 * lazily; weight changes only set a dirty flag. The cached copy is keyed on the source mesh and
 * its revision.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/render/blend_shapes.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"

const Mesh* MeshRenderer::FilterMesh() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->SharedMesh() : nullptr;
}

const Mesh* MeshRenderer::DrawnMesh() const {
    const Mesh* base = FilterMesh();
    if (!base || !BlendShapes::AnyWeight(*base, blendShapeWeights_)) return base;
    // Another mesh or a bumped revision makes the copy stale, so it is cloned anew and the weights
    // applied again. A weight change alone reuses the existing clone.
    if (!blended_ || blendedFrom_ != base || blendedRevision_ != base->revision) {
        blended_ = base->Clone();
        blendedFrom_ = base;
        blendedRevision_ = base->revision;
        blendDirty_ = true;
    }
    if (blendDirty_) {
        BlendShapes::Apply(*base, blendShapeWeights_, *blended_);
        blendDirty_ = false;
    }
    return blended_.get();
}

Bounds MeshRenderer::WorldBounds() const {
    const Mesh* mesh = DrawnMesh();
    if (!mesh) return {node()->Position(), Vec3(0.0f)};
    return TransformBounds(mesh->LocalBounds(), node()->LocalToWorld());
}

size_t MeshRenderer::PartCount() const {
    // Asks for the filter's mesh, not the drawn one, so that counting does not trigger blending.
    return FilterMesh() ? 1 : 0;
}

RenderPart MeshRenderer::Part(size_t) const {
    return {DrawnMesh(), node()->LocalToWorld(), -1};
}

size_t MeshRenderer::BlendShapeCount() const {
    const Mesh* mesh = FilterMesh();
    return mesh ? mesh->blendShapes.size() : 0;
}

void MeshRenderer::SetBlendShapeWeight(size_t index, float weight) {
    weight = std::clamp(weight, 0.0f, BlendShapes::kMaxWeight);
    if (index >= blendShapeWeights_.size()) {
        // Missing entries already read as 0, so a zero needs no storage. Setting index 2 to 40 on
        // an empty list stores {0, 0, 40}.
        if (weight == 0.0f) return;
        blendShapeWeights_.resize(index + 1, 0.0f);
    }
    if (blendShapeWeights_[index] == weight) return;
    blendShapeWeights_[index] = weight;
    blendDirty_ = true;
}

float MeshRenderer::GetBlendShapeWeight(size_t index) const {
    return index < blendShapeWeights_.size() ? blendShapeWeights_[index] : 0.0f;
}

void MeshRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    v("blendShapeWeights", blendShapeWeights_);
    if (v.IsReading()) {
        // Loaded values bypass SetBlendShapeWeight, so they are clamped here.
        for (float& w : blendShapeWeights_) w = std::clamp(w, 0.0f, BlendShapes::kMaxWeight);
        blendDirty_ = true;
    }
}
