/*
 * A reel runs two things side by side: a looping tween turns the node, while Update counts
 * currentPoint forward, and the counted point decides the result. Stopping freezes the count,
 * eases the node to the matching angle and, after a delay, hands the index to the machine. The
 * machine tallies reports until it has as many as it has slots, then raises onWin or clears the
 * tally and restarts the reels.
 */
#include "game/levelscripts/puzzle_slots.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/time.h"

namespace {
constexpr float kSettleSeconds = 0.5f;
constexpr float kReportAfterRealSeconds = 0.5f;
constexpr float kDegreesPerPoint = -45;
constexpr int kWinModulo = 3;
}  // namespace

void Slot::Awake() {
    // A rollSpeed of 10 with 8 points gives 1.25 seconds per point; an empty list gives 0, which
    // Update refuses to step.
    stepTime_ = point.empty() ? 0 : rollSpeed / static_cast<float>(point.size());
}

void Slot::Start() {
    BeginRoll();
}

void Slot::BeginRoll() {
    Log::Info("BeginRoll");
    rolling_ = true;
    stopped_ = false;
    untilStep_ = stepTime_;
    settle_.Kill();
    spin_.Kill();
    spin_ = Tween::LocalRotate(node(), Vec3(0, 0, -360), rollSpeed, RotateMode::LocalAxisAdd)
                .SetRelative()
                .SetEase(Ease::Linear)
                .SetLoops(-1);
}

void Slot::Update() {
    if (!rolling_ || point.empty() || stepTime_ <= 0) return;
    untilStep_ -= Time::DeltaTime();
    // One long frame can pass several points: with 0.1 s left, a 1.25 s step and a 1.5 s frame,
    // the loop steps twice and leaves 1.1 s.
    while (untilStep_ <= 0) {
        currentPoint = (currentPoint + 1) % static_cast<int>(point.size());
        untilStep_ += stepTime_;
    }
}

void Slot::StopRoll() {
    if (stopped_) return;
    stopped_ = true;
    rolling_ = false;
    spin_.Kill();
    const int stoppedAt = currentPoint;
    settle_ = Tween::LocalRotate(node(), Vec3(0, 90, kDegreesPerPoint * static_cast<float>(stoppedAt)),
                                 kSettleSeconds)
                  .SetEase(Ease::OutCirc)
                  .OnComplete([this, stoppedAt] {
                      // Keeping the delayed call in settle_ lets BeginRoll and OnDestroy cancel a
                      // report that is still pending.
                      settle_ = Tween::DelayedCall(
                                    kReportAfterRealSeconds,
                                    [this, stoppedAt] {
                                        if (slotMachine) slotMachine->AddStoppedSlot(stoppedAt);
                                    },
                                    true)
                                    .SetOwner(this);
                  })
                  .SetOwner(this);
}

void Slot::OnDestroy() {
    spin_.Kill();
    settle_.Kill();
}

void Slot::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("rollSpeed", rollSpeed, FieldRange::Above(0));
    v("point", point);
    v("slotMachine", slotMachine);
    v("currentPoint", currentPoint);
}

void SlotMachine::AddStoppedSlot(int index) {
    ++stoppedCount_;
    sum_ += index;
    if (stoppedCount_ < static_cast<int>(slots.size())) return;
    // Stops at 1, 2 and 2 sum to 5, remainder 2, which equals the last stop and wins; 2, 2 and 1
    // give the same remainder but end on 1, so the reels roll again.
    if (index == sum_ % kWinModulo) {
        onWin.Invoke();
        return;
    }
    stoppedCount_ = 0;
    sum_ = 0;
    for (const Ref<Slot>& slot : slots)
        if (slot) slot->BeginRoll();
}

void SlotMachine::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("slots", slots);
    v("onWin", onWin);
}
