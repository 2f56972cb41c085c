/*
 * Turns the player's level index into a share through the curve, draws a random selection of the
 * marked enemies and strips the others of their colour components. It acts only under the two
 * gradual variants and changes the enemies of the given level directly.
 */
#include "game/progress/color_ratio_ab_controller.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/enemies/ab_test_hit_reaction.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_parent.h"
#include "game/flow/level.h"
#include "game/progress/ab_test_material_changer.h"
#include "game/progress/ab_tests.h"
#include "game/progress/user_data.h"

void ColorRatioABController::SetUp(Level& level) {
    if (AbTests::Color != ColorTest::Gradually_Ori && AbTests::Color != ColorTest::Gradually_LOC) return;
    enemyParent = level.enemyParent;
    const int index = UserData::Load().level;
    // Also protects the division below: with a finish index of 0, an index of 0 or more returns
    // here.
    if (index >= finishLevelIndex) return;
    const float share =
        colorRatioCurve.Evaluate(static_cast<float>(index) / static_cast<float>(finishLevelIndex));
    if (share >= 1) return;
    Log::Info("ColorRatio: {}", share);

    std::vector<std::pair<uint64_t, Enemy*>> marked;
    if (enemyParent)
        for (const Ref<Enemy>& enemy : enemyParent->enemies)
            if (enemy && enemy->GetComponent<ABTestHitReaction>())
                marked.emplace_back(Random::NextU64(), enemy);
    // Sorting by random keys shuffles the enemies; comparing the key alone keeps pointer order out
    // of it.
    std::sort(marked.begin(), marked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const size_t n = marked.size();
    Log::Info("ShuffledEnemies: {}", n);

    // Rounds down: a share of 0.3 of 7 enemies is 2.1, so 2 keep their colour and the loop strips
    // the first 5.
    const size_t keep = static_cast<size_t>(std::floor(share * static_cast<float>(n)));
    for (size_t i = 0; i + keep < n; ++i) {
        Enemy& enemy = *marked[i].second;
        if (auto* reaction = enemy.GetComponent<ABTestHitReaction>()) world().Destroy(reaction);
        if (auto* changer = enemy.GetComponent<ABTestMaterialChanger>()) world().Destroy(changer);
        // The enemy's references are cleared along with the components, before the standard
        // material is set.
        enemy.abTestHitReaction = nullptr;
        enemy.abTestMaterialChanger = nullptr;
        enemy.SetDefaultMaterial(false);
    }
}

void ColorRatioABController::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("colorRatioCurve", colorRatioCurve);
    v("finishLevelIndex", finishLevelIndex);
}
