/*
 * Turns a SkinnedPart into a RenderPart by choosing its mesh and joining the world matrix of its
 * bone with the local placement. WorldBounds goes through the same Part call, so the box follows
 * the placement that is drawn.
 */
#include "engine/render/skinned_renderer.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"

const Mesh* SkinnedPart::DrawnMesh() const {
    if (mesh) return mesh.Get();
    return primitive == PrimitiveType::None ? nullptr : Mesh::Primitive(primitive).get();
}

void SkinnedPart::Fields(FieldVisitor& v) {
    v("bone", bone);
    v("primitive", primitive);
    v("mesh", mesh);
    v("position", position);
    v("rotation", rotation);
    v("scale", scale);
    v("materialIndex", materialIndex);
}

void SkinnedRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    v("rootBone", rootBone);
    v("parts", parts);
}

RenderPart SkinnedRenderer::Part(size_t index) const {
    const SkinnedPart& p = parts[index];
    // A part without a bone (or whose bone is gone) sits on the renderer's own node.
    const Node* bone = p.bone ? p.bone.Get() : node();
    // The local placement applies first and the bone second, so the bone's rotation and scale also
    // act on the offset.
    return {p.DrawnMesh(), bone->LocalToWorld() * Math::TRS(p.position, p.rotation, p.scale),
            p.materialIndex};
}

Bounds SkinnedRenderer::WorldBounds() const {
    bool any = false;
    Bounds total{node()->Position(), Vec3(0.0f)};
    for (size_t i = 0; i < parts.size(); ++i) {
        const RenderPart part = Part(i);
        if (!part.mesh) continue;
        const Bounds b = TransformBounds(part.mesh->LocalBounds(), part.localToWorld);
        // The first box replaces the zero-size one at the node, which is returned only when no
        // part has a mesh.
        if (any)
            total.Encapsulate(b);
        else
            total = b;
        any = true;
    }
    return total;
}
