/*
 * Contact handlers that look up an enemy from the touched node and kill it, raise an event, or
 * bounce their own body. The killing ones go through LivingEnemyAbove, so an enemy already dead is
 * not killed again by its later contacts.
 */
#include "game/levelscripts/device_contact_kills.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/layers.h"
#include "engine/core/node.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/enemy.h"

namespace {
constexpr float kKillForce = 10;

void KillTouched(const Collision& collision) {
    Enemy* enemy = LivingEnemyAbove(collision.node.Get());
    if (!enemy) return;
    // Without contact points, the enemy's own position stands in, since front() on an empty list
    // is undefined.
    const Vec3 hit =
        collision.contacts.empty() ? enemy->node()->Position() : collision.contacts.front().point;
    enemy->KillWithEffect(Enemy::KillType::Power, hit, Vec3(0), kKillForce);
}
}  // namespace

Enemy* LivingEnemyAbove(const Node* node) {
    // The search goes upward, so touching a limb finds the Enemy component higher in the
    // hierarchy.
    Enemy* enemy = node ? node->GetComponentInParent<Enemy>() : nullptr;
    return enemy && !enemy->killed ? enemy : nullptr;
}

void KillOnContact::OnCollisionEnter(const Collision& collision) {
    KillTouched(collision);
}

void ArmedKillGimmick::OnCollisionEnter(const Collision& collision) {
    if (armed) KillTouched(collision);
}

void PunchKillTrigger::OnTriggerEnter(Collider& other) {
    Enemy* enemy = LivingEnemyAbove(other.node());
    if (!enemy) return;
    const Bounds bounds = other.GetBounds();
    // Clamping to the bounding box gives its nearest point to this node: from (0, 2, 0), a box
    // from (-1, 0, -1) to (1, 1, 1) yields (0, 1, 0). A node inside the box yields its own
    // position.
    const Vec3 closest = glm::clamp(node()->Position(), bounds.Min(), bounds.Max());
    enemy->KillWithEffect(Enemy::KillType::Punch, closest, Vec3(0), kKillForce);
}

void EnemyContactEvent::OnCollisionEnter(const Collision& collision) {
    const Node* other = collision.node.Get();
    if (!other) return;
    if (other->Name().find("Enemy") != std::string::npos || Layers::LayerToName(other->Layer()) == "RagDoll")
        onGimmick.Invoke(collision);
}

void EnemyContactEvent::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("onGimmick", onGimmick);
}

void Jump::OnCollisionEnter(const Collision&) {
    // Replaces the whole velocity, so falling and sideways speed are dropped and every bounce
    // starts equally fast.
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetVelocity(Vec3(0, jumpForce, 0));
}

void Jump::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("jumpForce", jumpForce);
}
