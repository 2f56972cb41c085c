#pragma once
// An effect that belongs to a living enemy (a glow, a sweat drop): hidden for good once it dies.
#include "engine/core/component.h"
#include "engine/core/object.h"

class Enemy;

class EnemyAlivingParticleController : public Component {
public:
    void Awake() override;
    void Update() override;
    void Hide();
    void Fields(FieldVisitor& v) override;

    /// Without `_enemy`, take the nearest enemy on this node or above.
    bool _autoFindEnemy = true;
    Ref<Enemy> _enemy;
};
