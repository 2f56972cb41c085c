/*
 * Disables the given audio source unless HasEffectSounds holds; a null source is ignored.
 */
#include "game/enemies/effect_sound_rule.h"

#include "engine/audio/audio_source.h"
#include "game/enemies/color_effect_style.h"

void SilenceOutsideNewestEffectStyle(AudioSource* audioSource) {
    if (audioSource && !ColorEffectStyle::HasEffectSounds()) audioSource->SetEnabled(false);
}
