#pragma once
// Under the gradual colour variants the share of coloured enemies grows with progress: after each
// level loads, all but ⌊share × n⌋ of the coloured enemies go back to the standard look.
#include "engine/core/component.h"
#include "engine/tween/animation_curve.h"

class Level;
class EnemyParent;

class ColorRatioABController : public Component {
public:
    /// Called by the game loop after each level is loaded.
    void SetUp(Level& level);
    void Fields(FieldVisitor& v) override;

    /// Progress 0...1 (level index / finishLevelIndex) to the share of coloured enemies 0...1.
    AnimationCurve colorRatioCurve;
    /// Level index from which every enemy is coloured.
    int32_t finishLevelIndex = 0;
    Ref<EnemyParent> enemyParent;
};
