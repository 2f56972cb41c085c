/*
 * Runs a short blast: while the trigger volume is enabled, each physics step pushes the bodies
 * inside and schedules a delayed kill for living enemies. A routine started with the effect closes
 * the volume and then fires the camera impulse.
 */
#include "game/enemies/hit_reaction.h"

#include "engine/camera/impulse_source.h"
#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"
#include "game/enemies/enemy.h"
#include "game/gimmicks/blast_push.h"

namespace {
constexpr float kLifetime = 5.0f;
}

void HitReaction::Start() {
    StartRoutine(CoBlast());
    // The node outlives the blast itself and is removed after five seconds.
    world().Destroy(node(), kLifetime);
}

Routine HitReaction::CoBlast() {
    if (isDelayExplosion)
        co_yield WaitSeconds{0.1f};
    else
        co_yield WaitFixedStep{};
    if (collider) collider->SetEnabled(false);
    if (impulse) impulse->GenerateImpulse();
}

void HitReaction::OnTriggerStay(Collider& other) {
    // The push comes before the enemy check, so dead enemies and loose bodies are shoved too,
    // again on each step they stay inside.
    if (Rigidbody* body = other.AttachedRigidbody()) PushAwayFromBlast(*body, node()->Position(), force);
    // Only the collider's own node is checked, so a ragdoll part on a child node is pushed without
    // scheduling a kill.
    Enemy* enemy = other.node()->GetComponent<Enemy>();
    if (!enemy || enemy->killed) return;
    // Every step until it is dead schedules one more; the later ones only replay a voice.
    Tween::DelayedCall(
        killDelay,
        [ref = Ref<Enemy>(enemy)] {
            // The enemy may be destroyed during the delay, hence the reference check. Direction
            // and force are zero because the blast does the pushing itself.
            if (ref) ref->Kill(Enemy::KillType::Power, Vec3(0.0f), Vec3(0.0f), 0);
        },
        true)
        .SetTarget(enemy);
}

void HitReaction::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("force", force);
    v("collider", collider);
    v("isDelayExplosion", isDelayExplosion);
    v("impulse", impulse);
    v("killDelay", killDelay);
}
