#include "game/enemies/crystal_hit_reaction.h"

#include "engine/core/layers.h"
#include "engine/core/node.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"
#include "game/enemies/enemy.h"
#include "game/player/hand.h"
#include "game/player/ithrowable_object.h"

namespace {
constexpr float kFreezeKillDelay = 0.1f;

/// A frozen hand, or a frozen catch on its joints, could never come back: the game would stall.
bool IsHandOrHeld(const Rigidbody& body) {
    if (body.node()->Layer() == Layers::Player || body.node()->Layer() == Layers::Grabbed) return true;
    // The hand's own rig and the grab points of a catch sit on other layers.
    if (body.node()->GetComponentInParent<Hand>()) return true;
    const IThrowableObject* throwable = body.node()->GetComponentInParent<IThrowableObject>();
    return throwable && throwable->GetThrowableState() == ThrowableState::Grabbed;
}

void FreezeInPlace(Enemy& enemy) {
    enemy.Kill(Enemy::KillType::Power, Vec3(0.0f), Vec3(0.0f), 0);
    for (Rigidbody* body : enemy.node()->GetComponentsInChildren<Rigidbody>()) {
        body->SetConstraints(RigidbodyConstraints::FreezeAll);
        body->SetIsKinematic(true);
        body->SetVelocity(Vec3(0.0f));
        body->SetAngularVelocity(Vec3(0.0f));
    }
}
}  // namespace

void CrystalHitReaction::OnTriggerEnter(Collider& other) {
    Rigidbody* body = other.AttachedRigidbody();
    if (!body || IsHandOrHeld(*body)) return;
    body->SetConstraints(RigidbodyConstraints::FreezeAll);
    Enemy* enemy = other.node()->GetComponent<Enemy>();
    if (!enemy || enemy->killed) return;
    Tween::DelayedCall(
        kFreezeKillDelay,
        [ref = Ref<Enemy>(enemy)] {
            if (ref) FreezeInPlace(*ref);
        },
        true)
        .SetTarget(enemy);
}
