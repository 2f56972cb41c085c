#pragma once
#include "engine/core/object.h"
#include "game/flow/complete_rule.h"

class TimeLimitUi;

/// A survive-the-timer rule: the level is won when the time runs out, whatever enemies remain.
class TimeLimitRule : public CompleteRule {
public:
    void Init(Level& level) override;
    bool IsCompleted() override { return isTimeOver; }
    /// Counts down in scaled time, independent of the level routine.
    void Update() override;
    void Fields(FieldVisitor& v) override;

    Ref<TimeLimitUi> timeLimitUi;
    /// Seconds.
    float timeLimit = 11;
    bool isTimeOver = false;
    /// Seconds.
    float leftTime = 0;
};
