#pragma once
// Watches one body of an enemy (its root or a ragdoll part): when the thrown enemy slams into the
// world hard enough, it plays the enemy's heavy-landing interaction.
#include "engine/core/component.h"
#include "engine/core/object.h"

class Enemy;

class EnemyImpactDetection : public Component {
public:
    void Init(Enemy* target, float minimumSpeed) {
        enemy = target;
        threshold = minimumSpeed;
    }
    void OnCollisionEnter(const Collision& collision) override;
    void Fields(FieldVisitor& v) override;

    Ref<Enemy> enemy;
    /// Minimum relative speed (m/s) of an impact that counts; equal passes.
    float threshold = 0.5f;
};
