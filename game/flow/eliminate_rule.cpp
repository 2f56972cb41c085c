#include "game/flow/eliminate_rule.h"

#include "game/enemies/enemy_parent.h"
#include "game/flow/level.h"
#include "game/flow/main.h"
#include "game/progress/game_data.h"

void EliminateRule::Init(Level& level) {
    enemyParent = level.enemyParent;
}

bool EliminateRule::IsCompleted() {
    if (!enemyParent || !enemyParent->IsAllKilled()) return false;
    // A pending hand reward or selection holds the level open after the last kill.
    const GameData* game = Main::game.get();
    return !game || (!game->rewardData && !game->selectHandData);
}
