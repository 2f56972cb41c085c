/*
 * Controls the directional light, the ambient light and the backdrop of the scene. Fades run as
 * two tweens kept in members, so that a new request can stop the running ones first. Backdrop
 * changes pick a material from a list, which the AB-test set may replace once, before the first
 * pick. The tint is written to whichever material the skybox holds at that moment.
 */
#include "game/flow/scene_setting.h"

#include "engine/core/fields.h"
#include "engine/core/owner_scope.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/render/skybox.h"
#include "game/progress/ab_test_material_changer.h"
#include "game/progress/ab_tests.h"

namespace {
// 0xA1 is 161, so each channel is about 0.63; the dimmed tint's 0x44 is 68, about 0.27.
constexpr Color kTintLit{0xA1 / 255.0f, 0xA1 / 255.0f, 0xA1 / 255.0f};
constexpr Color kTintDimmed{0x44 / 255.0f, 0x44 / 255.0f, 0x44 / 255.0f};
constexpr float kBackdropAlpha = 152.0f / 255.0f;
}  // namespace

void SceneSetting::FadeLightIntensity(bool isOn, float duration, bool isImmediate) {
    // Overlapping fades (a hit reaction dims while the next level lights up) must not fight.
    // The fades are this component's, whoever asks for them.
    OwnerScope owner(this);
    // Both tweens are stopped before the branches below, so an immediate change is not overwritten
    // by an older fade on the next frame.
    lightTween_.Kill();
    ambientTween_.Kill();
    const bool fadeAmbient = AbTests::ColorEffectUpdate == "v028_update_new2";
    RenderSettings& render = RenderSettings::Of(world());
    const float light = isOn ? 1.0f : 0.0f;
    // Ambient moves against the directional light: switching off takes the light to 0 but raises
    // ambient to 1.2.
    const float ambient = isOn ? 1.0f : 1.2f;
    if (isImmediate) {
        if (directionalLight) directionalLight->intensity = light;
        if (fadeAmbient) {
            render.ambientIntensity = ambient;
            SetBackdropTint(kTintLit);
        }
        return;
    }
    if (Light* l = directionalLight.Get()) {
        // The callbacks hold a Ref and test it on each use, because the light may be destroyed
        // while the tween is still running.
        Ref<Light> target = l;
        lightTween_ = Tween::To([target] { return target ? target->intensity : 0.0f; },
                                [target](float v) {
                                    if (target) target->intensity = v;
                                },
                                light, duration)
                          .SetTarget(l);
    }
    if (fadeAmbient) {
        RenderSettings* settings = &render;
        ambientTween_ = Tween::To([settings] { return settings->ambientIntensity; },
                                  [settings](float v) { settings->ambientIntensity = v; }, ambient, duration)
                            .SetTarget(this);
        // Only the ambient value is tweened; the tint changes at once, at the start of the fade.
        SetBackdropTint(isOn ? kTintLit : kTintDimmed);
    }
}

void SceneSetting::SetBackdropTint(Color tint) {
    Material* material = skybox ? skybox->material.Get() : nullptr;
    if (!material) return;
    // `tint` is a copy, so replacing its alpha does not touch the shared constants.
    tint.a = kBackdropAlpha;
    material->SetColor("_Tint", tint);
}

void SceneSetting::EnsureABTestApplied() {
    if (isABTestApplied) return;
    // Set before the work, so the attempt is made once even if no changer is assigned or it
    // returns no set; the list then stays as configured.
    isABTestApplied = true;
    if (abTestMaterialChanger)
        if (const std::vector<AssetRef<Material>>* materials = abTestMaterialChanger->GetABTestMaterial())
            skyBoxMaterials = *materials;
    if (groundAbTestMaterialChanger) groundAbTestMaterialChanger->ApplyABTestMaterial();
}

void SceneSetting::ChangeColor(int id) {
    // Must run before the count is read, since it can replace the list with one of another length.
    EnsureABTestApplied();
    const int count = static_cast<int>(skyBoxMaterials.size());
    // An empty list has to stop here, or the modulo below would divide by zero.
    if (!skybox || count == 0) return;
    // The double modulo keeps negative ids in range. With 4 materials, id 5 gives 1, and id -1
    // gives -1, then 3, then 3.
    skybox->material.Set(skyBoxMaterials[static_cast<size_t>(((id % count) + count) % count)].Shared());
}

void SceneSetting::Challenge() {
    if (skybox) skybox->material.Set(challengeMaterial.Shared());
}

void SceneSetting::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("skybox", skybox);
    v("skyBoxMaterials", skyBoxMaterials);
    v("challengeMaterial", challengeMaterial);
    v("abTestMaterialChanger", abTestMaterialChanger);
    v("groundAbTestMaterialChanger", groundAbTestMaterialChanger);
    v("directionalLight", directionalLight);
}
