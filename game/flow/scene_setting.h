#pragma once
// The scene's lighting and backdrop, owned by Main: fades the directional light (and, with the
// current colour-effect version, the ambient light and the backdrop tint) and swaps backdrops.
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/render/material.h"
#include "engine/tween/tween.h"

class ABTestMaterialChanger;
class Light;
class Skybox;

class SceneSetting : public Component {
public:
    /// Light on (1) or off (0), at once or over `duration` seconds. A new fade replaces a running one.
    void FadeLightIntensity(bool isOn, float duration, bool isImmediate);
    /// Backdrop material `id` (mod count), after the AB-test materials were applied once.
    void ChangeColor(int id);
    /// The challenge backdrop.
    void Challenge();

    void Fields(FieldVisitor& v) override;

    /// The camera's backdrop.
    Ref<Skybox> skybox;
    std::vector<AssetRef<Material>> skyBoxMaterials;
    AssetRef<Material> challengeMaterial;
    /// The backdrop sets per colour variant.
    Ref<ABTestMaterialChanger> abTestMaterialChanger;
    /// The ground's sets per colour variant.
    Ref<ABTestMaterialChanger> groundAbTestMaterialChanger;
    bool isABTestApplied = false;
    Ref<Light> directionalLight;

private:
    /// Once: the assigned colour variant's backdrops replace the list, and the ground takes its set.
    void EnsureABTestApplied();
    /// Sets the backdrop material's "_Tint" to `tint` with the fixed backdrop alpha.
    void SetBackdropTint(Color tint);

    Tween lightTween_;
    Tween ambientTween_;
};
