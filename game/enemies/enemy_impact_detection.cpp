/*
 * Filters the collisions of one body down to hard hits of a thrown enemy against something that is
 * not an enemy, and passes the hit point on to that enemy.
 */
#include "game/enemies/enemy_impact_detection.h"

#include "engine/core/fields.h"
#include "engine/core/layers.h"
#include "engine/core/node.h"
#include "engine/physics/collision.h"
#include "game/enemies/enemy.h"

void EnemyImpactDetection::OnCollisionEnter(const Collision& collision) {
    Node* other = collision.node;
    // The search goes up through the parents, so the enemy's own parts and those of other enemies
    // are both ignored.
    if (!other || other->GetComponentInParent<Enemy>()) return;
    if (!enemy || enemy->throwableState != ThrowableState::Thrown) return;
    static const int player = Layers::NameToLayer("Player");
    static const int beforePunch = Layers::NameToLayer("EnemyBeforePunch");
    if (other->Layer() == player || other->Layer() == beforePunch) return;
    if (Math::Length(collision.relativeVelocity) < threshold) return;
    // Without contact points, this body's own position stands in for the hit point.
    const Vec3 point = collision.contacts.empty() ? node()->Position() : collision.contacts[0].point;
    enemy->PlayImpactInteraction(point);
}

void EnemyImpactDetection::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("enemy", enemy);
    v("threshold", threshold);
}
