/*
 * Gives scene events something to call: public methods that change a body, node, material, sound,
 * animator or tween, most of them doing nothing when their reference is empty. KillCountEvent
 * works the other way round, polling its enemies each frame and raising an event itself, while
 * GimiicButton is both called and raises an event. The components share no state; what links them
 * is the wiring done in the level.
 */
#include "game/levelscripts/device_scene_switches.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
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
    // An empty reference adds 0, so an enemy that is gone from the list's slot no longer counts as
    // a kill. With `eventKillCount` at 0 the event fires on the first Update.
    for (const Ref<Enemy>& enemy : enemies) killed += enemy && enemy->killed;
    if (killed != eventKillCount) return;
    // Latched before the handlers run, so whatever they do, the event is already marked as spent.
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
    // The rest position is taken once, before any press. A press in the middle of a dip therefore
    // still returns the top to the same place.
    if (buttonTop) startPosition_ = buttonTop->Position();
}

void GimiicButton::OnPushed() {
    if (!buttonTop) return;
    Tween::Move(buttonTop.Get(), node()->Position(), kPushDownSeconds);
    onPushed.Invoke();
    // The delay equals the push time, so the return begins as the dip ends: 0.1 s down, then 0.2 s
    // back. `onPushed` has been raised by then, at the start of the dip.
    Tween::Move(buttonTop.Get(), startPosition_, kReturnSeconds).SetDelay(kPushDownSeconds);
}

void GimiicButton::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("buttonTop", buttonTop);
    v("onPushed", onPushed);
}

void Buzzer::OnBuzzer() {
    if (Renderer* renderer = GetComponent<Renderer>(); renderer && buzzerOn.Get())
        renderer->SetSharedMaterial(buzzerOn.Shared());
    if (buzzerSound) {
        buzzerSound->volume = volume;
        buzzerSound->Play();
    }
}

void Buzzer::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("buzzerOn", buzzerOn);
    v("buzzerSound", buzzerSound);
    v("volume", volume);
}

void Pitcher::OnAction() {
    if (!ball.Get()) return;
    // The ball becomes a sibling of this node, not a child, so it does not follow the pitcher's
    // later movement.
    Node* thrown = ball.Get()->Instantiate(world(), node()->Parent());
    if (!thrown) return;
    thrown->SetPosition(node()->TransformPoint(releasePoint));
    const Vec3 velocity(Random::Range(minPower.x, maxPower.x), Random::Range(minPower.y, maxPower.y),
                        Random::Range(minPower.z, maxPower.z));
    if (Rigidbody* body = thrown->GetComponent<Rigidbody>()) body->SetVelocity(velocity);
}

void Pitcher::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("ball", ball);
    v("releasePoint", releasePoint);
    v("minPower", minPower);
    v("maxPower", maxPower);
}

void PlayAnimatorState::Play() {
    // Scene events run this from other components' code: the call must die with this one.
    Tween::DelayedCall(delay, [this] {
        // Tested when the delay has run out, not when Play was called.
        if (animator) animator->Play(stateName);
    }).SetOwner(this);
}

void PlayAnimatorState::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("animator", animator);
    v("stateName", stateName);
    v("delay", delay);
}

void DemoAnimationSelector::SwitchAnimation(int index) {
    Animator* animator = GetComponent<Animator>();
    if (!animator) animator = node()->GetComponentInChildren<Animator>();
    if (animator) animator->SetInteger("Mode", index);
}
