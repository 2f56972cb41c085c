#include "game/levelscripts/device_scene_switches.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"
#include "game/enemies/enemy.h"

namespace {
constexpr float kPushDownSeconds = 0.1f;
constexpr float kReturnSeconds = 0.2f;
}  // namespace

void GravityEnableEvent::SetGravityEnable() {
    if (rigidbody) rigidbody->SetUseGravity(true);
}

void GravityEnableEvent::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("rigidbody", rigidbody);
}

void SetActiveEvent::ActiveEvent() {
    if (target) target->SetActive(true);
}

void SetActiveEvent::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("target", target);
}

void KillCountEvent::Update() {
    if (fired_) return;
    int32_t killed = 0;
    for (const Ref<Enemy>& enemy : enemies) killed += enemy && enemy->killed;
    if (killed != eventKillCount) return;
    fired_ = true;
    onKillEvent.Invoke();
}

void KillCountEvent::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("enemies", enemies);
    v("eventKillCount", eventKillCount);
    v("onKillEvent", onKillEvent);
}

void ConstraintsUnlocker::UnlockConstraints() {
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetConstraints(RigidbodyConstraints::None);
}

void GimiicButton::Awake() {
    if (buttonTop) startPosition_ = buttonTop->Position();
}

void GimiicButton::OnPushed() {
    if (!buttonTop) return;
    Tween::Move(buttonTop.Get(), node()->Position(), kPushDownSeconds);
    onPushed.Invoke();
    Tween::Move(buttonTop.Get(), startPosition_, kReturnSeconds).SetDelay(kPushDownSeconds);
}

void GimiicButton::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("buttonTop", buttonTop);
    v("onPushed", onPushed);
}
