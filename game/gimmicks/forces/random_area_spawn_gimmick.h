#pragma once
// Spawns one of its templates at a random point of a sphere around itself, on the first frame and
// then every `spawnInterval` seconds.
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/template.h"
#include "engine/math/math.h"

class RandomAreaSpawnGimmick : public Component {
public:
    void Update() override;
    void Fields(FieldVisitor& v) override;

    std::vector<AssetRef<Template>> spawnPrefabList;
    float spawnRadius = 0;
    /// Euler degrees of every spawn.
    Vec3 spawnRotation{0.0f};
    float spawnInterval = 1;
    /// Seconds until the next spawn; a spawn happens once it is at or below 0.
    float timeElapsed = 0;

private:
    void Spawn();
};
