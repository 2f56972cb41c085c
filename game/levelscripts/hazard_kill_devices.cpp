/*
 * Turns physics contacts, overlap checks and outside calls into kills on Enemy components. The
 * collision and trigger devices look the enemy up from the node they met and act at once, while
 * the car runs in steps: a latch starts it, then it drives and searches every frame. The cookie
 * copier kills only indirectly, by adding a KillObject to its copies. The respawning core loops
 * through Spawn(), a death noticed in Update() and the delay in CoRespawn(), until OnCoreDeath()
 * sets the flag that all of them check.
 */
#include "game/levelscripts/hazard_kill_devices.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/layers.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"
#include "game/enemies/enemy_parent.h"
#include "game/flow/level.h"

void KillOnTrigger::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("killType", killType);
    v("force", force);
    v("forceDir", forceDir);
    v("includeKilled", includeKilled);
    v("hitCoolDown", hitCoolDown);
    v("beforeKill", beforeKill);
}

void KillOnTrigger::Update() {
    coolDownLeft_ = std::max(0.0f, coolDownLeft_ - Time::DeltaTime());
}

void KillOnTrigger::OnTriggerEnter(Collider& other) {
    Enemy* enemy = other.node()->GetComponentInParent<Enemy>();
    if (!enemy) return;
    // A living enemy is hit whatever the cooldown says; a dead one needs includeKilled and a
    // cooldown that has run out. The timer belongs to the device, not to the enemy, so a fresh
    // kill also holds off hits on other bodies for hitCoolDown seconds.
    if (enemy->killed && (!includeKilled || coolDownLeft_ > 0)) return;
    beforeKill.Invoke();
    // The collider's bounds stand in for its surface: the point of them nearest this device.
    const Bounds bounds = other.GetBounds();
    // Clamping works per axis: with bounds from 0 to 2 on x, a device at 5 gives 2, and one at 1
    // stays at 1. A device inside the bounds therefore hits at its own position.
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
    // The contact list must be checked here because its first entry is the hit point below.
    if (!other || other->Layer() != Layers::EnemyCollider || collision.contacts.empty()) return;
    Enemy* enemy = other->GetComponent<Enemy>();
    if (!enemy) return;
    // The last argument is negative and grows with the impact: a relative speed of 10 gives -4.
    // The direction is zero.
    enemy->Kill(Enemy::KillType::Power, collision.contacts[0].point, Vec3(0.0f),
                -0.4f * glm::length(collision.relativeVelocity));
    onKill.Invoke();
}

void Trolley::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("moveTarget", moveTarget);
    v("moveDuration", moveDuration);
    v("moveCurve", moveCurve);
    v("killPower", killPower);
}

void Trolley::MoveTrolley() {
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body || !moveTarget) return;
    // The target's position is read once, so a target that moves later is not followed. The fixed
    // update keeps the body moving in step with physics.
    Tween move = Tween::Move(body, moveTarget->Position(), moveDuration).SetUpdate(UpdateType::Fixed);
    if (!moveCurve.Empty()) move.SetEase(moveCurve);
}

void Trolley::OnCollisionEnter(const Collision& collision) {
    Enemy* enemy = collision.node ? collision.node->GetComponentInParent<Enemy>() : nullptr;
    if (!enemy) return;
    // A random point of (0.6, -0.2, 0) becomes (0.6, 0.8, 0), so enemies are never thrown
    // downwards. A point close to (0, -1, 0) cancels the upward vector, and normalizing that would
    // divide by zero; straight up is used instead.
    const Vec3 scatter = Random::InsideUnitSphere() + Vec3(0, 1, 0);
    const Vec3 direction = glm::length(scatter) > 1e-4f ? glm::normalize(scatter) : Vec3(0, 1, 0);
    enemy->Kill(Enemy::KillType::Explosion, node()->Position(), direction, killPower);
}

void MeatGrinder::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("rotateSpeed", rotateSpeed);
}

void MeatGrinder::FixedUpdate() {
    // Multiplying on the right turns the body about its own Y axis even when it is tilted. A
    // rotateSpeed of 90 with a 0.02 s step adds 1.8 per step.
    if (Rigidbody* body = GetComponent<Rigidbody>())
        body->MoveRotation(body->Rotation() * Math::Euler(Vec3(0, rotateSpeed * Time::FixedDeltaTime(), 0)));
}

void MeatGrinder::OnCollisionEnter(const Collision& collision) {
    if (Enemy* enemy = collision.node ? collision.node->GetComponentInParent<Enemy>() : nullptr)
        enemy->KillVelocity();
}

void HotAirBalloon::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("explosionEffect", explosionEffect);
    v("enemy", enemy);
}

void HotAirBalloon::Explode() {
    if (explosionEffect) explosionEffect->SetActive(true);
    // An enemy that died earlier is not killed twice, but the effect and the release of the body
    // still happen.
    if (enemy && !enemy->killed) enemy->Kill(Enemy::KillType::Explosion, Vec3(0.0f), Vec3(0.0f), 0);
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetConstraints(RigidbodyConstraints::None);
}

void CookieDuplicate::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("cookie", cookie);
    v("parent", parent);
    v("position", position);
    v("scale", scale);
    v("deathCookie", deathCookie);
    v("limit", limit);
}

void CookieDuplicate::Duplicate() {
    // copies_ only grows, so limit caps the copies made over the component's lifetime, not those
    // still present. A limit of 0 or less makes none.
    if (!cookie || copies_ >= limit) return;
    Node* copy = Instantiate(*cookie, parent.Get());
    ++copies_;
    copy->SetLocalPosition(position);
    copy->SetLocalScale(scale);
    copy->SetActive(true);
    // Mass follows the volume of the scale: (2, 2, 2) gives 8. The floor keeps it positive when an
    // axis is zero or negative.
    if (Rigidbody* body = copy->GetComponent<Rigidbody>())
        body->SetMass(std::max(1e-3f, scale.x * scale.y * scale.z));
    if (deathCookie) copy->AddComponent<KillObject>();
}

void CarTrunkRoom::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("carCollider", carCollider);
    v("attackedCollider", attackedCollider);
    v("targetMask", targetMask);
    v("radius", radius);
    v("speed", speed);
    v("direction", direction);
    v("isClear", isClear);
}

void CarTrunkRoom::Update() {
    if (!carCollider) return;
    // Once true, moving_ stays true and this query is no longer made, so the car keeps going after
    // the trigger has left. A targetMask of -1 becomes all bits set, which selects every layer.
    if (!moving_)
        moving_ = !Physics::OverlapSphere(carCollider->Position(), radius, static_cast<uint32_t>(targetMask))
                       .empty();
    if (!moving_) return;
    // Scaling the impulse by the frame time makes the push add up to direction * speed over a
    // second at any frame rate.
    if (Rigidbody* body = carCollider->GetComponentInParent<Rigidbody>())
        body->AddForce(direction * speed * Time::DeltaTime(), ForceMode::Impulse);
    if (isClear || !attackedCollider) return;
    for (Collider* touched : Physics::OverlapSphere(attackedCollider->Position(), radius)) {
        Enemy* enemy = touched->node()->GetComponentInParent<Enemy>();
        // Bodies are skipped so that they cannot use up the single kill that isClear allows.
        if (!enemy || enemy->killed) continue;
        enemy->Kill(Enemy::KillType::Punch, enemy->node()->Position(), Vec3(0.0f), 10);
        isClear = true;
        break;
    }
}

void RespawningCore::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("centerBitPrefab", centerBitPrefab);
    v("enemyParent", enemyParent);
    v("spawnDelay", spawnDelay);
    v("spawnEffect", spawnEffect);
    v("spawnEffect2", spawnEffect2);
}

void RespawningCore::Start() {
    Spawn();
}

void RespawningCore::Spawn() {
    if (stopped_ || !centerBitPrefab || !enemyParent || !enemyParent->level) return;
    if (current_) current_->node()->SetActive(false);
    Node* bit = centerBitPrefab->Instantiate(world(), node());
    Enemy* enemy = bit ? bit->GetComponent<Enemy>() : nullptr;
    if (!enemy) return;
    // The enemy is initialised before it is listed and becomes current_ last, so Update() watches
    // only an enemy that is ready.
    enemy->Init(*enemyParent->level, *enemyParent);
    enemyParent->enemies.emplace_back(enemy);
    current_ = enemy;
}

void RespawningCore::Update() {
    // The level hands its enemies their level after the first frame may have run.
    if (!current_) {
        Spawn();
        return;
    }
    // current_ stays killed for the whole delay; without respawning_ each frame of it would start
    // another routine.
    if (stopped_ || respawning_ || !current_->killed) return;
    respawning_ = true;
    StartRoutine(CoRespawn());
}

Routine RespawningCore::CoRespawn() {
    co_yield WaitSeconds{spawnDelay};
    respawning_ = false;
    // The core may have died during the wait, so the flag is read again before effects or a spawn.
    if (stopped_) co_return;
    if (spawnEffect) spawnEffect->Play();
    if (spawnEffect2) spawnEffect2->Play();
    Spawn();
}

void RespawningCore::OnCoreDeath() {
    // Set before the kill, so that this death does not lead to a respawn.
    stopped_ = true;
    if (current_) current_->Kill(Enemy::KillType::Power, Vec3(0.0f), Vec3(0.0f), 0);
}
