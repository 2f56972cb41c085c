#pragma once
// Re-skins whatever hand is in the scene with the level's own hand and arm materials.
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/render/material.h"

class Hand;
class MeshRenderer;
class SkinnedRenderer;

class HandMaterialReplacer : public Component {
public:
    /// Looks for a hand every frame until one is found (again after it was destroyed).
    void Update() override { TryInitHand(); }
    void TryInitHand();

    Hand* GetHand() const { return hand.Get(); }
    SkinnedRenderer* HandSkinnedMeshRenderer() const { return handSkinnedMeshRenderer.Get(); }
    MeshRenderer* ArmMeshRenderer() const { return armMeshRenderer.Get(); }

    void Fields(FieldVisitor& v) override;

    bool replaceHandMaterialsEnabled = true;
    AssetRef<Material> replaceHandMaterial;
    AssetRef<Material> replaceArmMaterial;
    Ref<Hand> hand;
    Ref<SkinnedRenderer> handSkinnedMeshRenderer;
    Ref<MeshRenderer> armMeshRenderer;
};
