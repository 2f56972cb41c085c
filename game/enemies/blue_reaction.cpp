/*
 * Spawns the hit effect that belongs to the current style at the body; unlike the black reaction
 * it goes on spawning whatever BeginNewStyleHit returns.
 */
#include "game/enemies/blue_reaction.h"

#include "engine/core/fields.h"
#include "game/enemies/color_effect_style.h"

void BlueReaction::HitReaction(Node* body, ABTestHitReaction& abHitReaction) {
    if (ColorEffectStyle::IsOld()) {
        SpawnHitEffect(hitReaction, body, abHitReaction);
        return;
    }
    // Nothing is recorded, so every hit spawns again.
    BeginNewStyleHit();
    SpawnHitEffect(hitReaction2, body, abHitReaction);
}

void BlueReaction::Fields(FieldVisitor& v) {
    XXXReactionBase::Fields(v);
    v("hitReaction2", hitReaction2);
}
