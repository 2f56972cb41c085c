/*
 * Chooses the mesh a node shows; a primitive's raw pointer stays valid because Mesh::Primitive's
 * cache keeps owning it.
 */
#include "engine/render/mesh_filter.h"

#include "engine/core/fields.h"

const Mesh* MeshFilter::SharedMesh() const {
    if (mesh) return mesh.Get();
    return primitive == PrimitiveType::None ? nullptr : Mesh::Primitive(primitive).get();
}

void MeshFilter::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("primitive", primitive);
    v("mesh", mesh);
}
