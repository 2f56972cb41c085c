#pragma once
// Base of everything drawn with materials (mesh, skinned and trail renderers). A renderer's
// materials are shared assets until written through `material()`, which gives the renderer its
// own copy on first use, so colour changes on one renderer leave every other one alone.
#include <memory>
#include <span>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/material.h"

class Mesh;

/// One mesh to draw: every submesh i with material i (the last material for extra submeshes), or
/// all submeshes with material `materialIndex` when it is >= 0.
struct RenderPart {
    const Mesh* mesh = nullptr;
    Mat4 localToWorld{1.0f};
    int materialIndex = -1;
};

class Renderer : public Component {
public:
    /// The materials by slot, as assets (serialised as resource paths).
    std::vector<AssetRef<Material>> materials;
    bool castShadows = true;
    bool receiveShadows = true;

    /// The first material as it is shared (null when there is none). Reading never copies.
    Material* sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// This renderer's own first material, copied from the shared one on first call; null when
    /// there is no material.
    Material* material() { return GetMaterial(0); }
    /// Same as SetSharedMaterial: the renderer now draws `material` itself.
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    /// This renderer's own material in `slot` (copied on first call); null for a missing slot.
    Material* GetMaterial(size_t slot);
    std::vector<std::shared_ptr<Material>> SharedMaterials() const;
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> list);
    size_t MaterialCount() const { return materials.size(); }
    /// The material drawn in `slot` (the last one past the end); null without materials.
    const Material* DrawnMaterial(size_t slot) const;

    /// World-space box around what it draws.
    virtual Bounds WorldBounds() const = 0;
    virtual size_t PartCount() const = 0;
    virtual RenderPart Part(size_t index) const = 0;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Slots whose material is this renderer's own copy.
    std::vector<bool> owned_;
};

/// Box around a local box moved by `m`.
Bounds TransformBounds(const Bounds& local, const Mat4& m);
