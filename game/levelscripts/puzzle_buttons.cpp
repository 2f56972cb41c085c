/*
 * Moves puzzle controls with tweens and raises scene events, so a level can chain one control to
 * the next. A call from outside starts a tween or a delay, and its completion raises the event,
 * swaps a material or enables a collider. The handles are kept as members and killed in OnDestroy,
 * because the callbacks capture the component and must not run after it is gone.
 */
#include "game/levelscripts/puzzle_buttons.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/tween/sequence.h"

namespace {
constexpr float kLeverDelayRealSeconds = 0.1f;
constexpr float kButtonSeconds = 0.2f;
constexpr float kPinSeconds = 0.5f;
constexpr float kSpringDownSeconds = 0.1f;
constexpr float kSpringUpSeconds = 0.2f;
constexpr float kCoverSeconds = 1;
}  // namespace

void SwitchGimmick::PushLever() {
    Log::Info("Push Lever");
    if (!lever || !goal) return;
    // One handle holds first the delay and then the move, so a second push cancels whichever is
    // running and starts again from the delay.
    tween_.Kill();
    tween_ = Tween::DelayedCall(
        kLeverDelayRealSeconds,
        [this] {
            // Either node may have gone during the delay. The goal's local position becomes the
            // lever's own, so the two need matching parent frames.
            if (!lever || !goal) return;
            tween_ = Tween::LocalMove(lever.Get(), goal->LocalPosition(), speed)
                         .SetEase(Ease::Linear)
                         .OnComplete([this] { unityEvent.Invoke(); })
                         .SetOwner(this);
        },
        true);
}

void SwitchGimmick::OnDestroy() {
    tween_.Kill();
}

void SwitchGimmick::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("lever", lever);
    v("goal", goal);
    v("speed", speed, FieldRange::AtLeast(0));
    v("unityEvent", unityEvent);
}

void ButtonGimmick::PushButton() {
    if (pushed_ || !button || !goal) return;
    // Set after the reference check, so a push with no button or goal does not use up the single
    // press.
    pushed_ = true;
    push_ =
        Tween::Move(button.Get(), goal->Position(), kButtonSeconds).SetEase(Ease::Linear).OnComplete([this] {
            if (Renderer* renderer = button ? button->GetComponent<Renderer>() : nullptr;
                renderer && pushedMat)
                renderer->SetSharedMaterial(pushedMat.Shared());
            ue.Invoke();
        });
}

void ButtonGimmick::OpenPin() {
    Log::Info("start trap");
    if (leftPin)
        left_ = Tween::LocalRotate(leftPin.Get(), Vec3(0, 0, -90), kPinSeconds).SetEase(Ease::Linear);
    if (rightPin)
        right_ = Tween::LocalRotate(rightPin.Get(), Vec3(0, 180, -90), kPinSeconds).SetEase(Ease::Linear);
}

void ButtonGimmick::OnDestroy() {
    push_.Kill();
    left_.Kill();
    right_.Kill();
}

void ButtonGimmick::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("button", button);
    v("goal", goal);
    v("pushedMat", pushedMat);
    v("ue", ue);
    v("leftPin", leftPin);
    v("rightPin", rightPin);
}

void SpringButton::Start() {
    // Each press returns the top to this world position, so the top must be at rest when Start
    // runs.
    if (buttonTop) rest_ = buttonTop->Position();
}

void SpringButton::OnPushed() {
    if (pressed_ || !buttonTop) return;
    pressed_ = true;
    // Down 0.1 s, event, up 0.2 s, unlock: pushes are ignored for about 0.3 s, including one made
    // by a listener of the event.
    Sequence press = Sequence::Create();
    press.Append(Tween::Move(buttonTop.Get(), node()->Position(), kSpringDownSeconds))
        .AppendCallback([this] { onPushed.Invoke(); })
        .Append(Tween::Move(buttonTop.Get(), rest_, kSpringUpSeconds))
        .AppendCallback([this] { pressed_ = false; });
    tween_ = press;
}

void SpringButton::OnDestroy() {
    tween_.Kill();
}

void SpringButton::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("buttonTop", buttonTop);
    v("onPushed", onPushed);
}

void MissileButtonCover::OnGrab() {
    // Grabbing again before the delay ends restarts the full wait.
    delay_.Kill();
    delay_ = Tween::DelayedCall(kCoverSeconds, [this] {
        if (missileButtonCollider) missileButtonCollider->SetEnabled(true);
    });
}

void MissileButtonCover::OnDestroy() {
    delay_.Kill();
}

void MissileButtonCover::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("missileButtonCollider", missileButtonCollider);
}
