/*
 * Tosses enemies that enter its trigger and starts the bull's attack animation. Enter and exit
 * both look the enemy up from the collider's parents and count on the enemy's node, so its many
 * colliders share one count.
 */
#include "game/gimmicks/bull_fight.h"

#include "engine/anim/animator.h"
#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/physics/collider.h"
#include "game/enemies/enemy.h"

int32_t BullFight::AttackTrigger() {
    static const int32_t hash = Animator::StringToHash("isAttacking");
    return hash;
}

void BullFight::OnTriggerEnter(Collider& other) {
    Enemy* enemy = other.node()->GetComponentInParent<Enemy>();
    // Register comes last in the test, so only enemies are counted.
    if (!enemy || !triggerObjectDictionary.Register(*enemy->node())) return;
    // Only the direction of attackForceDir matters: the default (0, 1, 1) with forceValue 10 gives
    // about (0, 7.07, 7.07).
    enemy->ApplyForce(Math::Normalized(attackForceDir) * forceValue);
    if (animator) animator->SetTrigger(AttackTrigger());
}

void BullFight::OnTriggerExit(Collider& other) {
    if (Enemy* enemy = other.node()->GetComponentInParent<Enemy>())
        triggerObjectDictionary.Leave(*enemy->node());
}

void BullFight::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("animator", animator);
    v("attackForceDir", attackForceDir);
    v("forceValue", forceValue);
}
