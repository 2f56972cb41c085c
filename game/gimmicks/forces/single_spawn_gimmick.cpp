/*
 * Checks every frame whether the latest spawn still exists within range, and otherwise makes a new
 * one and tracks that instead.
 */
#include "game/gimmicks/forces/single_spawn_gimmick.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"

void SingleSpawnGimmick::Update() {
    if (!spawnPrefab) return;
    // A spawn at exactly the range still counts as near.
    if (spawned && Math::Distance(spawned->Position(), node()->Position()) <= deactivateRange) return;
    spawned = spawnPrefab->Instantiate(world(), node());
}

void SingleSpawnGimmick::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("spawnPrefab", spawnPrefab);
    v("deactivateRange", deactivateRange);
    v("spawned", spawned);
}
