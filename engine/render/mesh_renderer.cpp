#include "engine/render/mesh_renderer.h"

#include "engine/core/node.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"

const Mesh* MeshRenderer::FilterMesh() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->SharedMesh() : nullptr;
}

Bounds MeshRenderer::WorldBounds() const {
    const Mesh* mesh = FilterMesh();
    if (!mesh) return {node()->Position(), Vec3(0.0f)};
    return TransformBounds(mesh->LocalBounds(), node()->LocalToWorld());
}

size_t MeshRenderer::PartCount() const {
    return FilterMesh() ? 1 : 0;
}

RenderPart MeshRenderer::Part(size_t) const {
    return {FilterMesh(), node()->LocalToWorld(), -1};
}
