/*
 * Spawns the hit effect of the current style, lifts it off the body and starts the black hole
 * inside it. The old style spawns on every hit; the newer ones first ask BeginNewStyleHit, which
 * can refuse, and keep the spawned node in hitReactionObject.
 */
#include "game/enemies/black_reaction.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/tween/tween.h"
#include "game/enemies/color_effect_style.h"
#include "game/flow/main.h"
#include "game/flow/scene_setting.h"
#include "game/gimmicks/black_hole.h"

void BlackReaction::HitReaction(Node* body, ABTestHitReaction& abHitReaction) {
    Node* instance = nullptr;
    if (ColorEffectStyle::IsOld()) {
        instance = SpawnHitEffect(hitReaction, body, abHitReaction);
    } else {
        if (!BeginNewStyleHit()) return;
        if (Main::instance && Main::instance->GetSceneSetting())
            Main::instance->GetSceneSetting()->FadeLightIntensity(false, 0.2f, false);
        instance = SpawnHitEffect(hitReaction2, body, abHitReaction);
        hitReactionObject = instance;
    }
    if (!instance) return;
    // The target is read once, so the effect rises to 1.5 units above this position even if the
    // body moves on.
    Tween::Move(instance, body->Position() + Vec3(0, 1.5f, 0), 0.2f).SetEase(Ease::Linear);
    if (BlackHole* hole = instance->GetComponentInChildren<BlackHole>()) hole->Init();
}

void BlackReaction::Fields(FieldVisitor& v) {
    XXXReactionBase::Fields(v);
    v("hitReaction2", hitReaction2);
}
