/*
 * Picks one of two hit effect templates by the style in force at the moment of the hit, and runs
 * the new-style preparation only when the style is not the old one.
 */
#include "game/enemies/green_reaction.h"

#include "engine/core/fields.h"
#include "game/enemies/color_effect_style.h"

void GreenReaction::HitReaction(Node* body, ABTestHitReaction& abHitReaction) {
    if (ColorEffectStyle::IsOld()) {
        SpawnHitEffect(hitReaction, body, abHitReaction);
        return;
    }
    // Nothing is recorded, so every hit spawns again.
    BeginNewStyleHit();
    SpawnHitEffect(hitReaction2, body, abHitReaction);
}

void GreenReaction::Fields(FieldVisitor& v) {
    XXXReactionBase::Fields(v);
    v("hitReaction2", hitReaction2);
}
