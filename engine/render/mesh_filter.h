#pragma once
// The mesh a MeshRenderer on the same node draws: a mesh asset, else a built-in primitive.
#include <memory>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/render/mesh.h"

class MeshFilter final : public Component {
public:
    PrimitiveType primitive = PrimitiveType::None;
    /// Wins over `primitive` when set.
    AssetRef<Mesh> mesh;

    /// The mesh drawn: `mesh`, else the primitive's shared mesh, else null.
    const Mesh* SharedMesh() const;
    void SetMesh(std::shared_ptr<Mesh> m) { mesh.Set(std::move(m)); }

    void Fields(FieldVisitor& v) override;
};
