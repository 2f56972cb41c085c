/*
 * Applies the style's sound rule once at Start and, where effect sounds exist, runs a routine that
 * lowers the global time scale and restores it.
 */
#include "game/enemies/purple_hit_reaction.h"

#include "engine/audio/audio_source.h"
#include "engine/core/fields.h"
#include "engine/core/time.h"
#include "game/enemies/color_effect_style.h"
#include "game/enemies/effect_sound_rule.h"

void PurpleHitReaction::Start() {
    SilenceOutsideNewestEffectStyle(audioSource);
    if (ColorEffectStyle::HasEffectSounds()) StartRoutine(CoHitStop());
}

Routine PurpleHitReaction::CoHitStop() {
    co_yield WaitRealSeconds{hitStopDelay};
    Time::SetTimeScale(hitStopTimeScale);
    // Real seconds keep the slowdown short: 0.15 scaled seconds at scale 0.2 would last 0.75.
    co_yield WaitRealSeconds{hitStopDuration};
    Time::SetTimeScale(1.0f);
}

void PurpleHitReaction::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("audioSource", audioSource);
    v("hitStopTimeScale", hitStopTimeScale);
    v("hitStopDelay", hitStopDelay);
    v("hitStopDuration", hitStopDuration);
}
