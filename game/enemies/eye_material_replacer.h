#pragma once
// Shows an eye's dead material while its enemy goes through its death sequence (killed, component
// still enabled), the default one otherwise.
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/material.h"

class Enemy;
class Renderer;

class EyeMaterialReplacer : public Component {
public:
    void Awake() override;
    void Update() override;
    /// Applies the material that fits the enemy's state now.
    void ReplaceMaterial();
    void Fields(FieldVisitor& v) override;

    AssetRef<Material> defaultMaterial;
    AssetRef<Material> deadMaterial;
    bool autoFindEnemy = false;
    Ref<Enemy> enemy;
    /// Apply on creation and every frame.
    bool autoReplaceMaterialEnabled = true;
    /// The renderer on this node, found on creation.
    Ref<Renderer> meshRenderer;
};
