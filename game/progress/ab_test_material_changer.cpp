/*
 * Finds the materials for the assigned colour variant and puts them on a renderer. The variant is
 * read at each call, so a later assignment shows only after another call.
 */
#include "game/progress/ab_test_material_changer.h"

#include "engine/render/renderer.h"

void MaterialSet::Fields(FieldVisitor& v) {
    v("colorType", colorType);
    v("materialList", materialList);
}

const std::vector<AssetRef<Material>>* ABTestMaterialChanger::GetABTestMaterial() const {
    // With duplicate sets the first wins. The result points into `materialSetList` and is invalid
    // once that list changes.
    for (const MaterialSet& set : materialSetList)
        if (set.colorType == AbTests::Color) return &set.materialList;
    return nullptr;
}

void ABTestMaterialChanger::ApplyABTestMaterial() {
    const std::vector<AssetRef<Material>>* list = GetABTestMaterial();
    // A matching but empty list passes and leaves the renderer with an empty set.
    if (!targetRenderer || !list) return;
    std::vector<std::shared_ptr<Material>> materials;
    materials.reserve(list->size());
    for (const AssetRef<Material>& m : *list) materials.push_back(m.Shared());
    targetRenderer->SetSharedMaterials(std::move(materials));
}

void ABTestMaterialChanger::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("targetRenderer", targetRenderer);
    v("materialSetList", materialSetList);
}
