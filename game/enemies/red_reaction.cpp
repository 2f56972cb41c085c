/*
 * Spawns the hit effect for the current style: old-style hits are never recorded and so can
 * repeat, while newer ones pass the gate and record their instance.
 */
#include "game/enemies/red_reaction.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "game/enemies/color_effect_style.h"

void RedReaction::HitReaction(Node* body, ABTestHitReaction& abHitReaction) {
    if (ColorEffectStyle::IsOld()) {
        SpawnHitEffect(hitReaction, body, abHitReaction);
        return;
    }
    if (!BeginNewStyleHit()) return;
    hitReactionObject = SpawnHitEffect(hitReaction2, body, abHitReaction);
}

void RedReaction::Fields(FieldVisitor& v) {
    XXXReactionBase::Fields(v);
    v("hitReaction2", hitReaction2);
}
