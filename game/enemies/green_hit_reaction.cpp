/*
 * Runs the shared effect sound rule on its audio source once, at Start, with no per-frame work.
 */
#include "game/enemies/green_hit_reaction.h"

#include "engine/audio/audio_source.h"
#include "engine/core/fields.h"
#include "game/enemies/effect_sound_rule.h"

void GreenHitReaction::Start() {
    SilenceOutsideNewestEffectStyle(audioSource);
}

void GreenHitReaction::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("audioSource", audioSource);
}
