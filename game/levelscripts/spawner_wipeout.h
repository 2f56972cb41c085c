#pragma once
// Waves by attrition: enemies that wait hidden and come in as the living ones die. An entry comes
// in once the living count has fallen to its `fireCount`, `delayActive` seconds later; at most
// one entry is released per frame, in list order.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"

class EnemyParent;

struct WaitingEnemy {
    Ref<Node> enemy;
    int fireCount = 0;
    float delayActive = 0;

    void Fields(FieldVisitor& v);
};

class EnemyWipeoutActiveHandler : public Component {
public:
    void Start() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

    /// Enemies of `enemy_parent` that are in the scene and not killed.
    int LivingCount() const;

    Ref<EnemyParent> enemy_parent;
    std::vector<WaitingEnemy> waitingEnemies;

private:
    struct WaitingEnemyCondition {
        WaitingEnemy waiting_enemy;
        bool is_triggered = false;
    };
    void Activate(const Ref<Node>& enemy);

    std::vector<WaitingEnemyCondition> conditions_;
};
