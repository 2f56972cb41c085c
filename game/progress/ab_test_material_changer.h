#pragma once
// Material sets per colour variant: enemies take their body and dead materials from it, and the
// scene applies sky and ground sets to a renderer.
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "game/progress/ab_tests.h"

class Renderer;

struct MaterialSet {
    ColorTest colorType = ColorTest::Original;
    std::vector<AssetRef<Material>> materialList;
    void Fields(FieldVisitor& v);
};

class ABTestMaterialChanger : public Component {
public:
    /// The material list of the first set for the assigned colour variant; null when there is none.
    const std::vector<AssetRef<Material>>* GetABTestMaterial() const;
    /// Replaces the materials of `targetRenderer` by the assigned set; nothing without either.
    void ApplyABTestMaterial();

    void Fields(FieldVisitor& v) override;

    Ref<Renderer> targetRenderer;
    std::vector<MaterialSet> materialSetList;
};
