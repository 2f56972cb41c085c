/*
 * Two independent components that override shared lighting and undo it when destroyed. Each reads
 * the current values in Start before it writes its own, and that copy is what gets restored.
 * DaySetter changes one light once, while LightSwitcher can go off and on repeatedly between the
 * same two states.
 */
#include "game/levelscripts/light_day_and_switch.h"

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"

DaySetter::Look DaySetter::LookOf(DayTime time) {
    switch (time) {
        case DayTime::Morning:
        case DayTime::Evening:
            return {1, {1, 0.8f, 0.6f, 1}};
        case DayTime::Noon:
            return {1.5f, Color::White()};
        // Night leaves the switch for the final return: intensity 0 and black.
        case DayTime::Night:
            break;
    }
    return {0, Color::Black()};
}

void DaySetter::Start() {
    Light* sun = sunLight ? sunLight.Get() : RenderSettings::Of(world()).MainLight();
    if (!sun) return;
    // The light really changed is kept apart from sunLight, which may be unset. OnDestroy restores
    // this one, and skips it if Start found none or it has gone since.
    lit_ = sun;
    before_ = {sun->intensity, sun->color};
    const Look look = LookOf(dayTime);
    sun->intensity = look.intensity;
    sun->color = look.color;
}

void DaySetter::OnDestroy() {
    if (Light* sun = lit_.Get()) {
        sun->intensity = before_.intensity;
        sun->color = before_.color;
    }
}

void DaySetter::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("dayTime", dayTime);
    v("sunLight", sunLight);
}

void LightSwitcher::Start() {
    const RenderSettings& settings = RenderSettings::Of(world());
    ambientIntensity_ = settings.ambientIntensity;
    reflectionIntensity_ = settings.reflectionIntensity;
    ambientSkyColor_ = settings.ambientSkyColor;
    // Until this is set, SetOff and SetOn do nothing. Without it, destroying the component before
    // Start would write the member defaults over the level's settings.
    remembered_ = true;
    for (const auto& root : world().Roots())
        if (Node* found = root->FindDeep(kLightName)) {
            light_ = found;
            break;
        }
    // Must come after the values are saved, or SetOn would bring back darkness.
    if (night) SetOff();
}

void LightSwitcher::SetOff() {
    if (!remembered_) return;
    if (Node* light = light_.Get()) light->SetActive(false);
    RenderSettings& settings = RenderSettings::Of(world());
    settings.ambientIntensity = 0;
    settings.reflectionIntensity = 0;
    settings.ambientSkyColor = Color::Black();
}

void LightSwitcher::SetOn() {
    if (!remembered_) return;
    if (Node* light = light_.Get()) light->SetActive(true);
    RenderSettings& settings = RenderSettings::Of(world());
    settings.ambientIntensity = ambientIntensity_;
    settings.reflectionIntensity = reflectionIntensity_;
    settings.ambientSkyColor = ambientSkyColor_;
}

void LightSwitcher::OnDestroy() {
    SetOn();
}

void LightSwitcher::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("night", night);
}
