/*
 * Pushes one colour into the `_ScreenColor` property of the target renderers' materials, at Awake,
 * again at Start and then each frame. The colour is worked out from the time since `startTime_`,
 * so no rounding error builds up between frames. The eye caches are refreshed before the renderers
 * are written.
 */
#include "game/levelscripts/device_matrix_effect.h"

#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/enemies/enemy_eye_renderers_cache.h"

Color MatrixEffectVisualManager::ColorAfter(double elapsed) const {
    if (!autoTransitionHSVEnabled) return screenColor;
    const double hue = double(transitionInitialHue) + elapsed * double(transitionHueSpeed);
    // Subtracting the floor wraps the hue into 0 to 1, for negative speeds too: 1.2 becomes 0.2
    // and -0.25 becomes 0.75.
    return Color::HSVToRGB(float(hue - std::floor(hue)), transitionSaturation, transitionValue);
}

void MatrixEffectVisualManager::Apply() {
    const Color c = ColorAfter(Time::SinceStart() - startTime_);
    for (const auto& cache : enemyEyeRenderersCaches)
        if (cache) cache->ManualUpdateReplacer();
    // Every slot: an eye draws its white and its pupil with one renderer.
    for (Renderer* r : TargetRenderers())
        for (size_t slot = 0; slot < r->MaterialCount(); ++slot)
            if (Material* m = r->GetMaterial(slot)) m->SetColor("_ScreenColor", c);
}

void MatrixEffectVisualManager::Awake() {
    startTime_ = Time::SinceStart();
    Apply();
}

void MatrixEffectVisualManager::Start() {
    // Restarts the clock, so the hue cycle counts from Start and not from Awake.
    startTime_ = Time::SinceStart();
    Apply();
}

void MatrixEffectVisualManager::Update() {
    Apply();
}

void MatrixEffectVisualManager::Fields(FieldVisitor& v) {
    VisualEffectTargets::Fields(v);
    v("autoTransitionHSVEnabled", autoTransitionHSVEnabled);
    v("transitionInitialHue", transitionInitialHue);
    v("transitionHueSpeed", transitionHueSpeed);
    v("transitionSaturation", transitionSaturation);
    v("transitionValue", transitionValue);
    v("screenColor", screenColor);
}
