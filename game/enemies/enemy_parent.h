#pragma once
// The container of a level's enemies: initialises them, counts their kills for the level and
// makes the living ones glance at an enemy that is hit.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

class Level;
class Enemy;
class Node;

class EnemyParent : public Component {
public:
    /// Called once by Level::Init: initialises every enemy below, inactive ones included (they count
    /// towards IsAllKilled as well).
    void Init(Level& level);
    /// Called once per enemy when its death is final: counts the kill, then recomputes IsAllKilled.
    void Kill(Enemy* target);
    /// Every other living enemy glances at `target` (it starts dying or was grabbed).
    void EnemyHit(Enemy* target);
    /// Every living enemy but `pink` glances at `body` (the pink hit reaction).
    void LookPinkEnemy(Enemy* pink, Node* body);
    /// False until the first kill, even for a level without enemies.
    bool IsAllKilled() const { return _isAllKilled; }

    std::vector<Ref<Enemy>> enemies;
    Ref<Level> level;

private:
    bool _isAllKilled = false;
};
