/*
 * Keeps the list of enemies below its node, which Init fills and the kill count and the glances
 * then walk. Init has to run first: before it there is no level to count for and no enemy to turn.
 */
#include "game/enemies/enemy_parent.h"

#include "engine/core/node.h"
#include "game/enemies/enemy.h"
#include "game/flow/level.h"

void EnemyParent::Init(Level& lv) {
    level = &lv;
    enemies.clear();
    for (Enemy* enemy : node()->GetComponentsInChildren<Enemy>(true)) {
        enemy->Init(lv, *this);
        enemies.emplace_back(enemy);
    }
}

void EnemyParent::Kill(Enemy*) {
    // The level counts each call, so a second call for the same enemy would count twice.
    if (level) level->IncrementKillCount();
    bool all = true;
    // Emptied references count as dead: with three entries, one empty and one killed, the third
    // alone decides the result.
    for (const Ref<Enemy>& enemy : enemies)
        if (enemy && !enemy->killed) all = false;
    _isAllKilled = all;
}

void EnemyParent::EnemyHit(Enemy* target) {
    if (!target) return;
    if (level) level->CountHit();
    for (const Ref<Enemy>& enemy : enemies)
        if (enemy && !enemy->killed && enemy.Get() != target) enemy->ForceLookAt(target->node());
}

void EnemyParent::LookPinkEnemy(Enemy* pink, Node* body) {
    for (const Ref<Enemy>& enemy : enemies)
        if (enemy && !enemy->killed && enemy.Get() != pink) enemy->ForceLookAt(body);
}
