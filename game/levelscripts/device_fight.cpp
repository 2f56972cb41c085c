/*
 * Runs a timed scene as one coroutine: effects are shown one after another, both enemies are
 * tweened to their spots, and then their own rotate and move tweens start. Awake hides the effect
 * nodes before Start launches the routine. Update runs alongside and watches for the first moment
 * when exactly one of the two enemies is killed.
 */
#include "game/levelscripts/device_fight.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"
#include "game/enemies/enemy.h"
#include "game/gimmicks/motion/simple_tweens.h"

namespace {
void StepIn(const Ref<Enemy>& enemy, const Ref<Node>& spot, float duration, float delay) {
    if (!enemy || !spot || !enemy->rigidBody) return;
    Tween::Move(enemy->rigidBody.Get(), spot->Position(), duration)
        .SetDelay(delay)
        .SetUpdate(UpdateType::Fixed);
}

void StartMoves(const Ref<Enemy>& enemy) {
    // An enemy killed while stepping in is left alone, so these tweens do not drag its body about.
    if (!enemy || enemy->killed) return;
    if (auto* rotate = enemy->GetComponent<SimpleRotate>()) rotate->StartTween();
    if (auto* move = enemy->GetComponent<SimpleMove>()) move->StartTween();
}
}  // namespace

void Fight::Awake() {
    for (const Ref<ParticleSystem>& p : particles)
        if (p) p->node()->SetActive(false);
}

void Fight::Start() {
    StartRoutine(Run());
}

Routine Fight::Run() {
    for (const Ref<ParticleSystem>& p : particles) {
        // The wait comes before the null check, so an empty slot still takes up its interval.
        co_yield WaitSeconds{particleSetInterval};
        if (!p) continue;
        p->node()->SetActive(true);
        p->Play();
        if (simpleShake) simpleShake->StartTween();
        // The delayed call outlives this loop pass, so it gets its own Ref and tests it when it
        // fires. With the defaults, the first effect shows at 0.5 s and hides at 0.9 s, before the
        // next one at 1.0 s.
        Ref<ParticleSystem> shown = p;
        Tween::DelayedCall(particleUnsetDuration, [shown] {
            if (shown) shown->node()->SetActive(false);
        });
    }
    StepIn(rightEnemy, rightEnemyPos, moveEnemiesIntoCameraDuration, delayEnemiesIntoCameraDuration);
    StepIn(leftEnemy, leftEnemyPos, moveEnemiesIntoCameraDuration, delayEnemiesIntoCameraDuration);
    // Covers both the delay and the move, 0.2 + 0.8 = 1 s by default, so the enemies' own tweens
    // do not compete with the step-in for the same bodies.
    co_yield WaitSeconds{delayEnemiesIntoCameraDuration + moveEnemiesIntoCameraDuration};
    StartMoves(rightEnemy);
    StartMoves(leftEnemy);
}

void Fight::Update() {
    if (oneFell_ || !rightEnemy || !leftEnemy) return;
    // Equal flags mean both stand or both are down. If both die between two updates, neither is
    // told to look round.
    if (rightEnemy->killed == leftEnemy->killed) return;
    oneFell_ = true;
    (rightEnemy->killed ? leftEnemy : rightEnemy)->SetLookBool(true);
}

void Fight::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("particles", particles);
    v("particleSetInterval", particleSetInterval);
    v("particleUnsetDuration", particleUnsetDuration);
    v("simpleShake", simpleShake);
    v("rightEnemy", rightEnemy);
    v("leftEnemy", leftEnemy);
    v("rightEnemyPos", rightEnemyPos);
    v("leftEnemyPos", leftEnemyPos);
    v("moveEnemiesIntoCameraDuration", moveEnemiesIntoCameraDuration);
    v("delayEnemiesIntoCameraDuration", delayEnemiesIntoCameraDuration);
}
