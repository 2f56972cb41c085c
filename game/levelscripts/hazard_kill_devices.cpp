#include "game/levelscripts/hazard_kill_devices.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/layers.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"

void KillOnTrigger::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("killType", killType);
    v("force", force);
    v("forceDir", forceDir);
    v("includeKilled", includeKilled);
    v("hitCoolDown", hitCoolDown);
    v("beforeKill", beforeKill);
}

void KillOnTrigger::Update() { coolDownLeft_ = std::max(0.0f, coolDownLeft_ - Time::DeltaTime()); }

void KillOnTrigger::OnTriggerEnter(Collider& other) {
    Enemy* enemy = other.node()->GetComponentInParent<Enemy>();
    if (!enemy) return;
    if (enemy->killed && (!includeKilled || coolDownLeft_ > 0)) return;
    beforeKill.Invoke();
    // The collider's bounds stand in for its surface: the point of them nearest this device.
    const Bounds bounds = other.GetBounds();
    const Vec3 hitPos = glm::clamp(node()->Position(), bounds.Min(), bounds.Max());
    enemy->KillWithEffect(killType, hitPos, forceDir, force);
    coolDownLeft_ = hitCoolDown;
}

void KillObject::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("onKill", onKill);
}

void KillObject::OnCollisionEnter(const Collision& collision) {
    Node* other = collision.node;
    if (!other || other->Layer() != Layers::EnemyCollider || collision.contacts.empty()) return;
    Enemy* enemy = other->GetComponent<Enemy>();
    if (!enemy) return;
    enemy->Kill(Enemy::KillType::Power, collision.contacts[0].point, Vec3(0.0f),
                -0.4f * glm::length(collision.relativeVelocity));
    onKill.Invoke();
}
