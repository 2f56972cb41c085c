/*
 * Start applies the shared sound rule and schedules Unfold, which activates the particle and the
 * zone after the delay; either of them may be unset.
 */
#include "game/enemies/pink_hit_reaction.h"

#include "engine/audio/audio_source.h"
#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/tween/tween.h"
#include "game/enemies/effect_sound_rule.h"

void PinkHitReaction::Start() {
    SilenceOutsideNewestEffectStyle(audioSource);
    Tween::DelayedCall(
        duration, [this] { Unfold(); }, true)
        .SetTarget(this);
}

void PinkHitReaction::Unfold() {
    if (pinkParticle) {
        pinkParticle->SetActive(true);
        // Only the height is animated, up to the particle's own x scale: a local scale of (2, 0,
        // 2) ends at (2, 2, 2) after 0.3 seconds.
        Tween::ScaleY(pinkParticle, pinkParticle->LocalScale().x, 0.3f).SetEase(Ease::InSine);
    }
    if (pinkZone) pinkZone->SetActive(true);
}

void PinkHitReaction::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("pinkParticle", pinkParticle);
    v("pinkZone", pinkZone);
    v("duration", duration);
    v("audioSource", audioSource);
}
