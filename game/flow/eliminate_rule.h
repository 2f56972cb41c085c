#pragma once
#include "engine/core/object.h"
#include "game/flow/complete_rule.h"

class EnemyParent;

/// The default rule: every enemy of the level is dead and no hand reward or selection is pending.
class EliminateRule : public CompleteRule {
public:
    void Init(Level& level) override;
    bool IsCompleted() override;

    Ref<EnemyParent> enemyParent;
};
