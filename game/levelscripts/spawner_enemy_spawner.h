#pragma once
// Keeps sending walking enemies out of a square around itself, every `spawnInterval` seconds, and
// never keeps more than `enemyCountLimit` of them: the oldest goes first.
#include <deque>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/template.h"

class EnemyParent;
class Node;

class EnemySpawner : public Component {
public:
    void Start() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

    size_t SpawnedCount() const { return spawned_.size(); }

    AssetRef<Template> enemy;
    Ref<EnemyParent> enemyParent;
    float spawnInterval = 0.5f;
    float spawnRadius = 10;
    int enemyCountLimit = 20;

private:
    Routine CoSpawn();
    void Spawn();
    void DropOldest();

    std::deque<Ref<Node>> spawned_;
};
