/*
 * Polls its enemy's killed flag every frame and deactivates its own node once the flag is set;
 * nothing here switches the node back on, and without an enemy it stays as it is.
 */
#include "game/enemies/enemy_aliving_particle_controller.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "game/enemies/enemy.h"

void EnemyAlivingParticleController::Awake() {
    if (!_enemy && _autoFindEnemy) _enemy = node()->GetComponentInParent<Enemy>();
}

void EnemyAlivingParticleController::Update() {
    if (_enemy && _enemy->killed) Hide();
}

void EnemyAlivingParticleController::Hide() {
    node()->SetActive(false);
}

void EnemyAlivingParticleController::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("_autoFindEnemy", _autoFindEnemy);
    v("_enemy", _enemy);
}
