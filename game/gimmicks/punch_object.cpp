/*
 * Turns a contact into a punch kill: both entry points search upwards from the touched node for an
 * Enemy, choose a hit position and leave the rest to Punch.
 */
#include "game/gimmicks/punch_object.h"

#include "engine/core/node.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "game/enemies/enemy.h"

void PunchObject::PunchObjectOnCollision(const Collision& collision) {
    Node* other = collision.node;
    Enemy* enemy = other ? other->GetComponentInParent<Enemy>() : nullptr;
    if (!enemy) return;
    // A collision without contact points falls back to the touched node's position.
    Punch(*enemy, collision.contacts.empty() ? other->Position() : collision.contacts[0].point);
}

void PunchObject::PunchObjectOnTrigger(Collider& otherCollider) {
    if (Enemy* enemy = otherCollider.node()->GetComponentInParent<Enemy>())
        Punch(*enemy, otherCollider.node()->Position());
}

void PunchObject::Punch(Enemy& enemy, Vec3 hitPos) {
    if (enemy.killed) return;
    // The direction is not normalised: a prop at (0, 0, 0) and a hit at (0, 0, 2) pass (0, 0, 2).
    enemy.KillWithEffect(Enemy::KillType::Punch, hitPos, hitPos - node()->Position(), 0);
}
