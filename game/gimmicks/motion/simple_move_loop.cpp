/*
 * Shuttles a node between two positions through one-shot tweens that start each other: the start
 * delay calls Leg1, Leg1's completion calls Leg2, and Leg2's calls Leg1 again. `tween` is
 * overwritten at each stage, so one Kill stops the chain wherever it is. The callbacks capture
 * this component, which is why OnDestroy kills the tween too.
 */
#include "game/gimmicks/motion/simple_move_loop.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/world.h"

void SimpleMoveLoop::Start() {
    startPos = node()->Position();
    // Both ends are fixed once in world space, so laps do not drift: start (1, 0, 0) with _move
    // (0, 2, 0) gives (1, 2, 0).
    pos = startPos + _move;
    tween = Tween::DelayedCall(startDelay, [this] { Leg1(); }).SetTarget(this);
}

void SimpleMoveLoop::Leg1() {
    tween = Tween::Move(node(), pos, _duration).SetEase(_ease).SetDelay(delay1).SetUpdate(UpdateType::Fixed);
    tween.OnComplete([this] {
        // Read when the outward leg ends; clearing `loop` during the way back still allows one
        // more outward leg.
        if (loop) Leg2();
    });
}

void SimpleMoveLoop::Leg2() {
    tween =
        Tween::Move(node(), startPos, _duration).SetEase(_ease).SetDelay(delay2).SetUpdate(UpdateType::Fixed);
    tween.OnComplete([this] { Leg1(); });
}

void SimpleMoveLoop::Kill() {
    tween.Kill();
    world().Destroy(this);
}

void SimpleMoveLoop::OnDestroy() {
    tween.Kill();
}

void SimpleMoveLoop::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("loop", loop);
    v("_move", _move);
    v("_duration", _duration);
    v("startDelay", startDelay);
    v("delay1", delay1);
    v("delay2", delay2);
    v("_ease", _ease);
    v("startPos", startPos);
    v("pos", pos);
}
