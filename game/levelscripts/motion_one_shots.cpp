/*
 * Plays tweens on nodes: some begin in Start, while the cage and the swallowed snack wait for a
 * call to Fall or OnTrigger. The components keep their tween handles as members and kill them in
 * OnDestroy, because endless loops don't finish by themselves and the cage's completion callback
 * uses this. Most distances and times come from the constants below.
 */
#include "game/levelscripts/motion_one_shots.h"

#include "engine/camera/impulse_source.h"
#include "engine/core/fields.h"
#include "engine/core/node.h"

namespace {
constexpr float kDishRise = 4;
constexpr float kDishSeconds = 1;
constexpr float kBreathScale = 0.5f;
constexpr float kBreathSeconds = 1;
constexpr float kDoorOpensAfter = 1;
constexpr float kDoorTravel = 0.8f;
constexpr float kDoorSeconds = 1;
constexpr float kCageFallSeconds = 0.2f;
constexpr float kSwallowedTravel = 1;
constexpr float kSpinSeconds = 0.5f;
}  // namespace

void Dish::Start() {
    tween_ = Tween::MoveY(node(), kDishRise, kDishSeconds).SetRelative().SetEase(Ease::Linear);
}

void Dish::OnDestroy() {
    tween_.Kill();
}

void Scale::Start() {
    x_ = Tween::ScaleX(node(), kBreathScale, kBreathSeconds)
             .SetEase(Ease::InOutSine)
             .SetLoops(-1, LoopType::Yoyo);
    // Y has the same half-size target and period as X but a different ease, so the two axes go out
    // of proportion mid-stroke and match again at both ends.
    y_ = Tween::ScaleY(node(), kBreathScale, kBreathSeconds)
             .SetEase(Ease::OutQuint)
             .SetLoops(-1, LoopType::Yoyo);
}

void Scale::OnDestroy() {
    x_.Kill();
    y_.Kill();
}

void Train::Start() {
    // The doors travel 0.8 each in opposite directions along local Z; with the 1 second delay they
    // are fully open 2 seconds after Start. A door that isn't set is skipped.
    if (rightDoor)
        right_ = Tween::LocalMoveZ(rightDoor.Get(), -kDoorTravel, kDoorSeconds)
                     .SetRelative()
                     .SetEase(Ease::InOutCirc)
                     .SetDelay(kDoorOpensAfter);
    if (leftDoor)
        left_ = Tween::LocalMoveZ(leftDoor.Get(), kDoorTravel, kDoorSeconds)
                    .SetRelative()
                    .SetEase(Ease::InOutCirc)
                    .SetDelay(kDoorOpensAfter);
}

void Train::OnDestroy() {
    right_.Kill();
    left_.Kill();
}

void Train::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("rightDoor", rightDoor);
    v("leftDoor", leftDoor);
}

void Cage::Fall() {
    if (!main || !target) return;
    // A second call ends the running fall first, so two tweens don't pull main at once, and the
    // 0.2 second drop starts again from where main is.
    tween_.Kill();
    tween_ = Tween::Move(main.Get(), target->Position(), kCageFallSeconds)
                 .SetEase(Ease::InCirc)
                 .OnComplete([this] {
                     if (impulseSource) impulseSource->GenerateImpulse();
                 });
}

void Cage::OnDestroy() {
    tween_.Kill();
}

void Cage::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("main", main);
    v("target", target);
    v("impulseSource", impulseSource);
}

void EatByTRex::OnTrigger() {
    move_ = Tween::MoveZ(node(), kSwallowedTravel, duration).SetRelative();
    // A full turn is added every 0.5 seconds, looping until OnDestroy; with duration at 1 the node
    // turns twice while it shrinks to nothing.
    spin_ = Tween::LocalRotate(node(), Vec3(0, 0, 360), kSpinSeconds, RotateMode::LocalAxisAdd)
                .SetEase(Ease::Linear)
                .SetRelative()
                .SetLoops(-1);
    shrink_ = Tween::Scale(node(), 0.0f, duration);
}

void EatByTRex::OnDestroy() {
    move_.Kill();
    spin_.Kill();
    shrink_.Kill();
}

void EatByTRex::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("duration", duration, FieldRange::AtLeast(0));
}
