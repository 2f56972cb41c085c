#include "game/levelscripts/hazard_enemy_behaviours.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_parent.h"

namespace {
bool TouchedByHand(const Collision& collision) { return collision.node && collision.node->Name() == "Hand"; }

template <class Action>
void ForMarkedLivingEnemies(EnemyParent* parent, const std::string& mark, Action action) {
    if (!parent) return;
    for (auto& enemy : parent->enemies)
        if (enemy && !enemy->killed && enemy->node()->Name().find(mark) != std::string::npos) action(*enemy);
}

RigidbodyConstraints WithoutPositionFreeze(RigidbodyConstraints constraints, bool x, bool y, bool z) {
    int32_t freed = 0;
    if (x) freed |= static_cast<int32_t>(RigidbodyConstraints::FreezePositionX);
    if (y) freed |= static_cast<int32_t>(RigidbodyConstraints::FreezePositionY);
    if (z) freed |= static_cast<int32_t>(RigidbodyConstraints::FreezePositionZ);
    return static_cast<RigidbodyConstraints>(static_cast<int32_t>(constraints) & ~freed);
}
}  // namespace

void EnemyScript::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("enemy", enemy);
}

void EnemyScript::Awake() {
    if (!enemy) enemy = node()->GetComponentInParent<Enemy>();
}

void HandTouchGlance::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("enemy_parent", enemy_parent);
    v("enemy_name", enemy_name);
}

void HandTouchGlance::OnCollisionEnter(const Collision& collision) {
    if (!TouchedByHand(collision)) return;
    ForMarkedLivingEnemies(enemy_parent.Get(), enemy_name, [this](Enemy& e) { e.ForceLookAt(node()); });
}

void ForceSetConstraintsNone::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("enemy_parent", enemy_parent);
    v("enemy_name", enemy_name);
}

void ForceSetConstraintsNone::OnCollisionEnter(const Collision& collision) {
    if (!TouchedByHand(collision)) return;
    ForMarkedLivingEnemies(enemy_parent.Get(), enemy_name, [](Enemy& e) {
        if (e.rigidBody) e.rigidBody->SetConstraints(RigidbodyConstraints::None);
    });
}

void DeathTimer::Fields(FieldVisitor& v) {
    EnemyScript::Fields(v);
    v("period", period);
}

void DeathTimer::StartTimer() {
    Tween::DelayedCall(period, [this] {
        if (enemy && !enemy->killed)
            enemy->Kill(Enemy::KillType::Punch, enemy->node()->Position(), Vec3(0.0f), 10);
    }).SetOwner(this);
}

void EnemyMover::Fields(FieldVisitor& v) {
    EnemyScript::Fields(v);
    v("speed", speed);
}

void EnemyMover::Start() {
    if (enemy && enemy->rigidBody) enemy->rigidBody->SetConstraints(RigidbodyConstraints::None);
}

void EnemyMover::FixedUpdate() {
    if (!enemy || enemy->killed || !enemy->rigidBody) return;
    Rigidbody& body = *enemy->rigidBody;
    body.MovePosition(body.Position() + enemy->node()->Forward() * speed * Time::FixedDeltaTime());
}

void EnemyReaction::Fields(FieldVisitor& v) {
    EnemyScript::Fields(v);
    v("animationName", animationName);
}

void EnemyReaction::Reaction() {
    if (!enemy) return;
    enemy->look = true;
    enemy->ChangeAnimation(animationName);
}

void IceKid::Fields(FieldVisitor& v) {
    EnemyScript::Fields(v);
    v("animationName", animationName);
}

void IceKid::SadEnemy() {
    if (!enemy) return;
    enemy->look = false;
    enemy->ChangeAnimation(animationName);
}

void EnemyConstraintsUnlocker::Fields(FieldVisitor& v) {
    EnemyScript::Fields(v);
    v("x", x);
    v("y", y);
    v("z", z);
}

void EnemyConstraintsUnlocker::UnlockConstraints() {
    if (!enemy || !enemy->rigidBody) return;
    enemy->rigidBody->SetConstraints(WithoutPositionFreeze(enemy->rigidBody->Constraints(), x, y, z));
}

void Death::Fields(FieldVisitor& v) {
    EnemyScript::Fields(v);
    v("onDeath", onDeath);
}

void Death::Update() {
    if (!enemy || !(enemy->killed || (orHeld_ && enemy->isGrabbed))) return;
    SetEnabled(false);
    onDeath.Invoke();
}

void EnemyDeadEvent::Fields(FieldVisitor& v) {
    EnemyScript::Fields(v);
    v("targetObj", targetObj);
}

void EnemyDeadEvent::Update() {
    if (!enemy || !enemy->killed) return;
    if (targetObj) targetObj->SetActive(true);
    SetEnabled(false);
}

void DeadWithSpark::Fields(FieldVisitor& v) {
    EnemyScript::Fields(v);
    v("effect", effect);
}

void DeadWithSpark::Update() {
    if (enemy && effect && effect->ActiveSelf() != enemy->killed) effect->SetActive(enemy->killed);
}

void EnemyTrigger::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("onTriggerEnter", onTriggerEnter);
}

void EnemyTrigger::OnTriggerEnter(Collider& other) {
    if (other.node()->GetComponent<Enemy>()) onTriggerEnter.Invoke(other);
}
