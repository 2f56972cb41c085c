/*
 * Prepares the listed objects at start, then runs the demolition as one timed routine. Unset
 * references are skipped, so each part of the show is optional.
 */
#include "game/gimmicks/exprode_breakable.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/fracture/fracture.h"
#include "engine/render/particle_system.h"
#include "game/enemies/enemy.h"
#include "game/gimmicks/motion/simple_tweens.h"

void ExprodeBreakable::Start() {
    // Done before the delay begins, so the pieces are ready when Shatter runs.
    for (const Ref<Node>& breakable : breakables)
        if (breakable) Fracture::Prepare(*breakable);
    StartRoutine(CoDemolish());
}

Routine ExprodeBreakable::CoDemolish() {
    co_yield WaitSeconds{explotionDelayDuration};
    for (const Ref<Node>& breakable : breakables)
        if (breakable) Fracture::Shatter(*breakable);
    if (playerShake) playerShake->StartTween();
    if (explosionParticle) explosionParticle->Play();
    // Counted from the shattering: delays of 2 and 1 make the enemy look after 3 seconds in total.
    co_yield WaitSeconds{setLookDelayDuration};
    if (_enemy) _enemy->look = true;
}

void ExprodeBreakable::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("breakables", breakables);
    v("explotionDelayDuration", explotionDelayDuration);
    v("setLookDelayDuration", setLookDelayDuration);
    v("playerShake", playerShake);
    v("explosionParticle", explosionParticle);
    v("_enemy", _enemy);
}
