/*
 * A coroutine begun in Start waits `spawnInterval` seconds, spawns one enemy and repeats. Each new
 * node joins the back of `spawned_`, so the front is the oldest. The limit is applied after a
 * spawn and again in each Update, so lowering `enemyCountLimit` during play trims the queue too.
 */
#include "game/levelscripts/spawner_enemy_spawner.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_parent.h"
#include "game/flow/level.h"
#include "game/levelscripts/hazard_enemy_behaviours.h"

void EnemySpawner::Start() {
    StartRoutine(CoSpawn());
}

Routine EnemySpawner::CoSpawn() {
    for (;;) {
        co_yield WaitSeconds{spawnInterval};
        Spawn();
    }
}

void EnemySpawner::Spawn() {
    const Template* prefab = enemy.Get();
    // A missing reference skips only this round; the coroutine tries again after the next
    // interval.
    if (!prefab || !enemyParent || !enemyParent->level) return;
    Node* spawned = prefab->Instantiate(world(), node());
    // u and v reach ±R, so the offsets reach ±R²: the square the levels were laid out with.
    const float u = Random::Range(-spawnRadius, spawnRadius);
    const float v = Random::Range(-spawnRadius, spawnRadius);
    // With the default radius of 10, u = 5 gives an x offset of 50.
    spawned->SetPosition(node()->Position() + Vec3(u * spawnRadius, 0, v * spawnRadius));
    spawned->SetEulerAngles(Vec3(0, spawned->LocalPosition().x >= 0 ? 270 : 90, 0));
    // Init comes before SetActive(true), so the enemy knows its level and parent by then.
    if (Enemy* e = spawned->GetComponent<Enemy>()) e->Init(*enemyParent->level, *enemyParent);
    spawned->AddComponent<EnemyMover>();
    spawned->SetActive(true);
    spawned_.emplace_back(spawned);
    DropOldest();
}

void EnemySpawner::Update() {
    DropOldest();
}

void EnemySpawner::DropOldest() {
    // Right at the spawn too, so there is never a frame with one over the limit.
    while (static_cast<int>(spawned_.size()) > enemyCountLimit) {
        // Entries leave the queue only here, so an enemy killed elsewhere holds its place until it
        // is the oldest.
        if (Node* oldest = spawned_.front().Get()) world().Destroy(oldest);
        spawned_.pop_front();
    }
}

void EnemySpawner::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("enemy", enemy);
    v("enemyParent", enemyParent);
    v("spawnInterval", spawnInterval, FieldRange::Above(0));
    v("spawnRadius", spawnRadius);
    v("enemyCountLimit", enemyCountLimit, FieldRange::AtLeast(0));
}
