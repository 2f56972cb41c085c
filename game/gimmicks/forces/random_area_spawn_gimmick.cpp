/*
 * Counts a timer down by frame time and spawns a randomly drawn template around the node when it
 * runs out. At most one spawn happens per frame, however long the frame was.
 */
#include "game/gimmicks/forces/random_area_spawn_gimmick.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

void RandomAreaSpawnGimmick::Update() {
    if (timeElapsed <= 0) {
        Spawn();
        // Adding the interval, not assigning it, carries the overshoot into the next wait: from
        // -0.02 with an interval of 1 the timer restarts at 0.98, so the spawn rate does not
        // drift.
        timeElapsed += spawnInterval;
    }
    timeElapsed -= Time::DeltaTime();
}

void RandomAreaSpawnGimmick::Spawn() {
    if (spawnPrefabList.empty()) {
        Log::Warning("RandomAreaSpawnGimmick on " + node()->Name() + ": spawnPrefabList is empty");
        return;
    }
    // The last template comes up only when the draw is exactly 1.
    const auto index = static_cast<size_t>(Random::Value() * static_cast<float>(spawnPrefabList.size() - 1));
    const Template* prefab = spawnPrefabList[index].Get();
    // An empty slot in the list uses up its turn: nothing appears until the next interval.
    if (!prefab) return;
    Node* spawned = prefab->Instantiate(world(), node());
    spawned->SetPositionAndRotation(node()->Position() + Random::InsideUnitSphere() * spawnRadius,
                                    Math::Euler(spawnRotation));
}

void RandomAreaSpawnGimmick::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("spawnPrefabList", spawnPrefabList);
    v("spawnRadius", spawnRadius);
    v("spawnRotation", spawnRotation);
    v("spawnInterval", spawnInterval);
    v("timeElapsed", timeElapsed);
}
