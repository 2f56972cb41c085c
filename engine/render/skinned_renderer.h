#pragma once
// A character drawn as rigid parts that follow the bones of a hierarchy: each part is a mesh (an
// asset or a primitive) placed on a bone node with a local offset, drawn with one material slot.
#include <cstdint>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

class Node;

struct SkinnedPart {
    /// Null: the renderer's own node.
    Ref<Node> bone;
    PrimitiveType primitive = PrimitiveType::Box;
    /// Wins over `primitive` when set.
    AssetRef<Mesh> mesh;
    /// Placement relative to the bone.
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1.0f};
    int32_t materialIndex = 0;

    const Mesh* DrawnMesh() const;
    void Fields(FieldVisitor& v);
};

class SkinnedRenderer final : public Renderer {
public:
    /// Top of the bone hierarchy (for the game's look-ups; parts name their bones themselves).
    Ref<Node> rootBone;
    std::vector<SkinnedPart> parts;

    void Fields(FieldVisitor& v) override;
    Bounds WorldBounds() const override;
    size_t PartCount() const override { return parts.size(); }
    RenderPart Part(size_t index) const override;
};
