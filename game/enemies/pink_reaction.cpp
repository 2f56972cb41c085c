/*
 * Spawns the hit effect for the current colour style, records it in hitReactionObject, then tells
 * the enemy's parent to make the others look at the body.
 */
#include "game/enemies/pink_reaction.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "game/enemies/ab_test_hit_reaction.h"
#include "game/enemies/color_effect_style.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_parent.h"

void PinkReaction::HitReaction(Node* body, ABTestHitReaction& abHitReaction) {
    if (ColorEffectStyle::IsOld()) {
        hitReactionObject = SpawnHitEffect(hitReaction, body, abHitReaction);
    } else {
        // A refused hit returns here, so it skips the LookPinkEnemy call as well.
        if (!BeginNewStyleHit()) return;
        hitReactionObject = SpawnHitEffect(hitReaction2, body, abHitReaction);
    }
    if (abHitReaction.enemyParent && abHitReaction.enemy)
        abHitReaction.enemyParent->LookPinkEnemy(abHitReaction.enemy, body);
}

void PinkReaction::Fields(FieldVisitor& v) {
    XXXReactionBase::Fields(v);
    v("hitReaction2", hitReaction2);
}
