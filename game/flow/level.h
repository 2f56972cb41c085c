#pragma once
// The root component of a level template: wires the level's player, enemies and completion rule,
// drives the player, counts kills and provides the hit-stop.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/signal.h"

class Main;
class Player;
class EnemyParent;
class CompleteRule;
class EffectManager;
class DemoLevel;

class Level : public Component {
public:
    /// Wires the level; called once by Main::LoadLevel.
    void Init(Main& main);
    /// Finishes one frame after Completed, Dead or Retry was set; stepped once per frame by Main.
    Routine CoLevel();

    /// Marks the level won (level scripts, gimmicks, Main::LevelComplete).
    void Complete() { completed_ = true; }
    /// Marks the level lost; it is restarted.
    void Death() { dead_ = true; }
    /// Leaves the level without outcome.
    void SetRetry() { retry_ = true; }
    bool Completed() const { return completed_; }
    bool Dead() const { return dead_; }
    bool Retry() const { return retry_; }

    /// One more kill on the lifetime total, then OnIncrementKillCount.
    void IncrementKillCount();
    /// Slow motion (time scale 0.1) for `time` seconds of real time. Overlapping hit-stops end together
    /// with the first to finish.
    void HitStop(float time);
    /// Hits the level has reacted to: hit-stops, enemies struck (dying or caught) and hard
    /// landings. Tools tell a hit's frames from quiet ones by it.
    uint64_t Hits() const { return hits_; }
    void CountHit() { ++hits_; }

    EffectManager* Effect() const { return effect_; }
    DemoLevel* GetDemoLevel() const { return demoLevel_; }

    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void Fields(FieldVisitor& v) override;

    Ref<Player> player;
    Ref<EnemyParent> enemyParent;
    Ref<CompleteRule> completeRule;
    /// Seconds; copied into Main::levelCompleteDelayTime by Init.
    float levelCompleteDelayTime = 0;
    /// Raised after each kill.
    Signal<> OnIncrementKillCount;

private:
    Routine CoHitStop(float time);

    Ref<EffectManager> effect_;
    Ref<DemoLevel> demoLevel_;
    bool completed_ = false;
    bool dead_ = false;
    bool retry_ = false;
    uint64_t hits_ = 0;
};
