#include "game/flow/level.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "game/enemies/enemy_parent.h"
#include "game/flow/complete_rule.h"
#include "game/flow/demo_level.h"
#include "game/flow/effect_manager.h"
#include "game/flow/eliminate_rule.h"
#include "game/flow/main.h"
#include "game/player/player.h"
#include "game/progress/user_data.h"

void Level::Init(Main& main) {
    Main::levelCompleteDelayTime = levelCompleteDelayTime;
    effect_ = main.effect;
    if (enemyParent) enemyParent->Init(*this);
    if (player) {
        player->Init(main, *this);
        if (Main::user) player->SetHand(Main::user->handName, *this);
    }
    demoLevel_ = GetComponent<DemoLevel>();
    if (demoLevel_) demoLevel_->Init();
    if (!completeRule) completeRule = GetComponent<CompleteRule>();
    if (!completeRule) {
        Log::EditorInfo("通常ステージのルールを設定");
        completeRule = node()->AddComponent<EliminateRule>();
    }
    completeRule->Init(*this);
}

Routine Level::CoLevel() {
    for (;;) {
        if (dead_ || completed_ || retry_) co_return;
        if (completeRule && completeRule->IsCompleted()) completed_ = true;
        co_yield NextFrame{};
    }
}

void Level::IncrementKillCount() {
    if (Main::user) Main::user->AddKill();
    OnIncrementKillCount.Invoke();
}

void Level::HitStop(float time) {
    CountHit();
    StartRoutine(CoHitStop(time));
}

Routine Level::CoHitStop(float time) {
    Time::SetTimeScale(0.1f);
    co_yield WaitRealSeconds{time};
    Time::SetTimeScale(1.0f);
}

void Level::Update() {
    if (demoLevel_) demoLevel_->ManualUpdate();
    if (player) player->ManualUpdate();
}

void Level::FixedUpdate() {
    if (player) player->ManualFixedUpdate();
}

void Level::LateUpdate() {
    if (player) player->ManualLateUpdate();
}

void Level::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("player", player);
    v("enemyParent", enemyParent);
    v("completeRule", completeRule);
    v("levelCompleteDelayTime", levelCompleteDelayTime);
}
