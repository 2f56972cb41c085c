/*
 * Spawns the old effect on every hit without recording it, or in newer styles passes the
 * one-effect gate, starts a blackout routine and records the new effect. The routine fades the
 * scene light out, waits, and fades it back in.
 */
#include "game/enemies/purple_reaction.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "game/enemies/color_effect_style.h"
#include "game/flow/main.h"
#include "game/flow/scene_setting.h"

namespace {
SceneSetting* CurrentSceneSetting() {
    return Main::instance ? Main::instance->GetSceneSetting() : nullptr;
}
}  // namespace

void PurpleReaction::HitReaction(Node* body, ABTestHitReaction& abHitReaction) {
    if (ColorEffectStyle::IsOld()) {
        SpawnHitEffect(hitReaction, body, abHitReaction);
        return;
    }
    if (!BeginNewStyleHit()) return;
    StartRoutine(CoBlackout());
    hitReactionObject = SpawnHitEffect(hitReaction2, body, abHitReaction);
}

Routine PurpleReaction::CoBlackout() {
    if (SceneSetting* scene = CurrentSceneSetting()) scene->FadeLightIntensity(false, 0.08f, false);
    co_yield WaitSeconds{blackoutTime};
    // The scene setting is fetched again because the current one may have changed or gone during
    // the wait.
    if (SceneSetting* scene = CurrentSceneSetting()) scene->FadeLightIntensity(true, 0.5f, false);
}

void PurpleReaction::Fields(FieldVisitor& v) {
    XXXReactionBase::Fields(v);
    v("hitReaction2", hitReaction2);
    v("blackoutTime", blackoutTime);
}
