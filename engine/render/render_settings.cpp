/*
 * Picks the main light and copies a SceneLighting's values into its world's RenderSettings on
 * enable.
 */
#include "engine/render/render_settings.h"

#include "engine/core/fields.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/render_scene.h"

Light* RenderSettings::MainLight() const {
    if (Light* s = sun.Get(); s && s->IsActiveAndEnabled()) return s;
    Light* best = nullptr;
    // The strict comparison keeps the earliest light in the list on a tie: intensities 1, 3, 3
    // give the second.
    for (Light* l : RenderScene::Of(*world_).Lights())
        if (!best || l->intensity > best->intensity) best = l;
    return best;
}

void SceneLighting::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("ambientSkyColor", ambientSkyColor);
    v("ambientGroundColor", ambientGroundColor);
    v("ambientIntensity", ambientIntensity);
    v("reflectionIntensity", reflectionIntensity);
    v("skybox", skybox);
    v("sun", sun);
}

void SceneLighting::OnEnable() {
    RenderSettings& s = RenderSettings::Of(world());
    s.ambientSkyColor = ambientSkyColor;
    s.ambientGroundColor = ambientGroundColor;
    s.ambientIntensity = ambientIntensity;
    s.reflectionIntensity = reflectionIntensity;
    // An unset skybox or sun leaves the current one in place, whereas the colours and intensities
    // above always overwrite.
    if (skybox) s.skybox = skybox.Shared();
    if (sun) s.sun = sun;
}
