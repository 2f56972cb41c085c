/*
 * Start copies the configured list into `conditions_`, pairing each entry with a fired flag, and
 * hides the waiting nodes. Update then recounts the living each frame and releases the first
 * unfired entry whose threshold is met, at once or through a delayed call.
 */
#include "game/levelscripts/spawner_wipeout.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_parent.h"

void WaitingEnemy::Fields(FieldVisitor& v) {
    v("enemy", enemy);
    v("fireCount", fireCount);
    v("delayActive", delayActive, FieldRange::AtLeast(0));
}

void EnemyWipeoutActiveHandler::Start() {
    conditions_.clear();
    for (const WaitingEnemy& waiting : waitingEnemies) {
        if (waiting.enemy) waiting.enemy->SetActive(false);
        conditions_.push_back({waiting, false});
    }
}

int EnemyWipeoutActiveHandler::LivingCount() const {
    if (!enemy_parent) return 0;
    int living = 0;
    // Inactive enemies are left out, so those still waiting do not hold the count up.
    for (const Ref<Enemy>& enemy : enemy_parent->enemies)
        living += enemy && !enemy->killed && enemy->node()->ActiveInHierarchy();
    return living;
}

void EnemyWipeoutActiveHandler::Update() {
    const int living = LivingCount();
    Log::EditorInfo(fmt::format("living enemies: {}", living));
    for (WaitingEnemyCondition& condition : conditions_) {
        // With `fireCount` 2, an entry waits while 3 are alive and fires at 2 or fewer.
        if (condition.is_triggered || condition.waiting_enemy.fireCount < living) continue;
        // Marked before the delay runs out, or the next frame would schedule the same entry again.
        condition.is_triggered = true;
        const Ref<Node> enemy = condition.waiting_enemy.enemy;
        if (condition.waiting_enemy.delayActive > 0)
            Tween::DelayedCall(condition.waiting_enemy.delayActive, [this, enemy] { Activate(enemy); });
        else
            Activate(enemy);
        return;
    }
}

void EnemyWipeoutActiveHandler::Activate(const Ref<Node>& enemy) {
    // The node may be gone by the time a delayed call arrives.
    if (enemy) enemy->SetActive(true);
}

void EnemyWipeoutActiveHandler::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("enemy_parent", enemy_parent);
    v("waitingEnemies", waitingEnemies);
}
