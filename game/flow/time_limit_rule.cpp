/*
 * Counts a level timer down from timeLimit and latches isTimeOver when it runs out; Init rearms
 * it.
 */
#include "game/flow/time_limit_rule.h"

#include "engine/core/fields.h"
#include "engine/core/time.h"
#include "game/flow/time_limit_ui.h"

void TimeLimitRule::Init(Level&) {
    isTimeOver = false;
    leftTime = timeLimit;
}

void TimeLimitRule::Update() {
    if (isTimeOver) return;
    leftTime -= Time::DeltaTime();
    // The cast drops the fraction: 10.98 shows as 10, and 0 appears during the last second.
    if (timeLimitUi) timeLimitUi->UpdateTime(static_cast<int>(leftTime));
    if (leftTime <= 0) isTimeOver = true;
}

void TimeLimitRule::Fields(FieldVisitor& v) {
    CompleteRule::Fields(v);
    v("timeLimitUi", timeLimitUi);
    v("timeLimit", timeLimit);
}
