/*
 * Keeps the material slots of a renderer together with flags telling which slots hold a private
 * clone. Reading hands out what a slot refers to, while GetMaterial clones it on first use and
 * raises the flag. The setters and loading lower the flags of the slots they replace, so a later
 * GetMaterial clones again. Enabling and disabling enter and leave the RenderScene of the world.
 */
#include "engine/render/renderer.h"

#include "engine/core/fields.h"
#include "engine/render/render_scene.h"

Material* Renderer::sharedMaterial() const {
    return materials.empty() ? nullptr : materials[0].Get();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials.empty()) materials.resize(1);
    materials[0].Set(std::move(material));
    if (!owned_.empty()) owned_[0] = false;
}

Material* Renderer::GetMaterial(size_t slot) {
    if (slot >= materials.size() || !materials[slot]) return nullptr;
    // The flags are sized lazily and may lag behind the public materials vector; added entries
    // start as shared.
    if (owned_.size() < materials.size()) owned_.resize(materials.size(), false);
    if (!owned_[slot]) {
        materials[slot].Set(materials[slot]->Clone());
        owned_[slot] = true;
    }
    return materials[slot].Get();
}

std::vector<std::shared_ptr<Material>> Renderer::SharedMaterials() const {
    std::vector<std::shared_ptr<Material>> list;
    for (const auto& m : materials) list.push_back(m.Shared());
    return list;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> list) {
    materials.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) materials[i].Set(std::move(list[i]));
    owned_.assign(materials.size(), false);
}

const Material* Renderer::DrawnMaterial(size_t slot) const {
    // Also keeps size() - 1 from wrapping. With 2 materials, slots 0 to 3 draw materials 0, 1, 1,
    // 1.
    if (materials.empty()) return nullptr;
    return materials[std::min(slot, materials.size() - 1)].Get();
}

void Renderer::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("materials", materials);
    v("castShadows", castShadows);
    v("receiveShadows", receiveShadows);
    // Loaded or cloned materials are shared again.
    if (v.IsReading()) owned_.clear();
}

void Renderer::OnEnable() {
    RenderScene::Of(world()).Add(this);
}
void Renderer::OnDisable() {
    RenderScene::Of(world()).Remove(this);
}

Bounds TransformBounds(const Bounds& local, const Mat4& m) {
    const Vec3 center = Vec3(m * Vec4(local.center, 1.0f));
    // Half extents of the moved box: |M| times the local half extents.
    Vec3 extents(0.0f);
    // Absolute values stop opposite signs from cancelling: turning half extents (1, 1, 1) by 45
    // degrees about z gives about (1.41, 1.41, 1).
    for (int axis = 0; axis < 3; ++axis) extents += glm::abs(Vec3(m[axis])) * local.extents[axis];
    return {center, extents};
}
