/*
 * Plays small timed effects for level props, either started by a call and handed to tweens or
 * stepped by a clock in Update or FixedUpdate. ShadowCloneJutsu plans its whole schedule in Start
 * and then only consumes it. SlowTime and HomingCamera react to the pointer through PlayerInput
 * and change the global time settings, which they must put back when they end or are destroyed.
 * Apart from those global settings the components share no state.
 */
#include "game/levelscripts/device_sequences.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/enemies/enemy.h"
#include "game/flow/main.h"
#include "game/gimmicks/motion/simple_tweens.h"
#include "game/player/hand.h"
#include "game/player/input_manager.h"

namespace {
const InputManager* PlayerInput() {
    // Null while there is no Main or no input manager, so callers test the result before reading
    // it.
    return Main::instance && Main::instance->input ? Main::instance->input.Get() : nullptr;
}
}  // namespace

void TextAndScaleTweener::AddNumber(int n) {
    if (!LvText) return;
    // The end value is fixed at the call: 20 plus 5 counts up to 25. `number` is written at every
    // step, so it holds the value on show and not the goal.
    Tween::To([this] { return number; },
              [this](int v) {
                  number = v;
                  if (LvText) LvText->text = std::to_string(v);
              },
              number + n, duration)
        .SetOwner(this);
}

void TextAndScaleTweener::AddScale(float s) {
    if (!scaleTarget) return;
    const float current = scaleTarget->LocalScale().x;
    // A request below the current size grows the target by a fifth instead of shrinking it: at
    // scale 2, asking for 1.5 gives 2.4. Only the x axis is compared.
    if (s < current) s = current * 1.2f;
    Tween::Scale(scaleTarget.Get(), s, duration);
}

void TextAndScaleTweener::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("LvText", LvText);
    v("number", number);
    v("duration", duration);
    v("scaleTarget", scaleTarget);
}

void PlayAnimation::DelayAndPlay() {
    open_ = !open_;
    // Closing cancels a shake still waiting for its delay as well as any tween already moving this
    // node.
    if (!open_) {
        delay_.Kill();
        Tween::KillTweensOf(node());
        return;
    }
    if (animator) animator->Play("Default", -1, 0);
    delay_ = Tween::DelayedCall(delayDuration, [this] {
                 if (open_ && simpleShake) simpleShake->StartTween();
             }).SetOwner(this);
}

void PlayAnimation::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("animator", animator);
    v("delayDuration", delayDuration);
    v("simpleShake", simpleShake);
}

void SwingWhileAlive::Start() {
    if (animator) animator->speed = 2;
}

void SwingWhileAlive::Update() {
    // The clock wraps after a full swing of 1.6 s and keeps running after the enemy's death; only
    // the rotation stops.
    t_ = std::fmod(t_ + Time::DeltaTime(), 2 * kHalfSwing);
    if (!enemy || enemy->killed) return;
    // A triangle wave from 0 to 1 and back: 0.4 s gives 0.5, 0.8 s gives 1, and 1.2 s gives 2 -
    // 1.5 = 0.5.
    const float k = t_ < kHalfSwing ? t_ / kHalfSwing : 2 - t_ / kHalfSwing;
    node()->SetLocalRotation(glm::slerp(Math::Euler(from), Math::Euler(to), k));
}

void SwingWhileAlive::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("enemy", enemy);
    v("animator", animator);
    v("from", from);
    v("to", to);
}

void ShadowCloneJutsu::Awake() {
    for (const Ref<Node>& clone : clones)
        if (clone) clone->SetActive(false);
}

void ShadowCloneJutsu::Start() {
    const Vec3 origin = cloneOrigin ? cloneOrigin->Position() : node()->Position();
    const float n = static_cast<float>(std::max<size_t>(clones.size(), 1));
    float r = radius;
    for (size_t i = 0; i < clones.size(); ++i) {
        // The radius grows before each placing, so with the defaults the first clone stands at 1.2
        // and the second at 1.4.
        r += tornadoAmount;
        // The spiral spans `repeat` squared half turns: with `repeat` 2 and four clones, each
        // stands 4 * pi / 4, half a turn, past the one before.
        const float theta =
            static_cast<float>(repeat * repeat) * std::numbers::pi_v<float> * static_cast<float>(i) / n;
        // Times and positions are settled here, so a later move of the origin has no effect. The
        // index points into `clones`, which must not shrink while appearances are pending.
        pending_.push_back({static_cast<float>(i + 1) * cloneIntervalTime, i,
                            origin + Vec3(r * std::cos(theta), 0, -r * std::sin(theta)) + fixAmount});
    }
}

void ShadowCloneJutsu::Update() {
    if (pending_.empty()) return;
    clock_ += Time::DeltaTime();
    // The predicate does the work too: a due clone is placed, shown, then dropped by returning
    // true. A long frame may show several. Position comes before activation, so no clone appears
    // at its old place.
    std::erase_if(pending_, [this](const Appearance& a) {
        if (a.at > clock_) return false;
        if (const Ref<Node>& clone = clones[a.clone]) {
            clone->SetPosition(a.position);
            clone->SetActive(true);
        }
        return true;
    });
}

void ShadowCloneJutsu::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("clones", clones);
    v("cloneIntervalTime", cloneIntervalTime);
    v("cloneOrigin", cloneOrigin);
    v("fixAmount", fixAmount);
    v("repeat", repeat);
    v("radius", radius);
    v("tornadoAmount", tornadoAmount);
}

void SymbolOnMouthController::Start() {
    initialScale_ = node()->LocalScale();
    scaleTimer_.SetDuration(scaleAnimationDuration);
    scaleTimer_.EnabledLoop(true);
    rotationTimer_.SetDuration(rotationAnimationDuration);
    rotationTimer_.EnabledLoop(true);
    // Flipping the sign as each rotation cycle completes makes the symbol tilt to alternate sides.
    rotationTimer_.OnCompleted = [this] { side_ = -side_; };
    scaleTimer_.Start();
    rotationTimer_.Start();
}

void SymbolOnMouthController::FixedUpdate() {
    // The timers advance only through these calls, which come first so that the rates below belong
    // to this step.
    scaleTimer_.ManualFixedUpdate();
    rotationTimer_.ManualFixedUpdate();
    const float c1 =
        std::clamp(scaleAnimationCurve.Evaluate(std::clamp(scaleTimer_.Rate(), 0.0f, 1.0f)), 0.0f, 1.0f);
    const float c2 = std::clamp(
        rotationAnimationCurve.Evaluate(std::clamp(rotationTimer_.Rate(), 0.0f, 1.0f)), 0.0f, 1.0f);
    // Blends from the initial scale to its multiple: with a target of 1.3 and a curve value of 0.5
    // the symbol is 1.15 times its initial size.
    node()->SetLocalScale(initialScale_ + (initialScale_ * scaleAnimationTargetScale - initialScale_) * c1);
    node()->SetLocalEulerAngles(Vec3(0, 180, side_ * rotationAnimationAngle * c2));
}

void SymbolOnMouthController::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("scaleAnimationDuration", scaleAnimationDuration);
    v("rotationAnimationDuration", rotationAnimationDuration);
    v("scaleAnimationTargetScale", scaleAnimationTargetScale);
    v("rotationAnimationAngle", rotationAnimationAngle);
    v("scaleAnimationCurve", scaleAnimationCurve);
    v("rotationAnimationCurve", rotationAnimationCurve);
}

void CartainBehavior::Start() {
    if (isSetOnStart) SetCurtain();
}

void CartainBehavior::OnDestroy() {
    for (Tween& t : tweens_) t.Kill();
}

void CartainBehavior::SetCurtain() {
    if (moving_ || parts.empty()) return;
    moving_ = true;
    open_ = !open_;
    for (Tween& t : tweens_) t.Kill();
    tweens_.clear();
    const size_t n = parts.size();
    for (size_t k = 0; k < n; ++k) {
        // Opening runs first to last, closing last to first.
        const size_t i = open_ ? k : n - 1 - k;
        if (!parts[i]) continue;
        const float sign = i % 2 ? -1.0f : 1.0f;
        // Neighbours turn in opposite directions and the last slat only a quarter turn: three
        // slats open to 180, -180 and 90 degrees. Closing brings each back to 0.
        const float angle = open_ ? sign * (i + 1 == n ? 90.0f : 180.0f) : 0.0f;
        Tween t = Tween::Rotate(parts[i].Get(), Vec3(0, angle, 0), rotateDuration, RotateMode::FastBeyond360)
                      .SetEase(Ease::Linear)
                      .SetDelay(static_cast<float>(k) * delayAddAmount);
        if (k + 1 == n) t.OnComplete([this] { moving_ = false; }).SetOwner(this);
        tweens_.push_back(t);
    }
}

void CartainBehavior::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("parts", parts);
    v("rotateDuration", rotateDuration);
    v("delayAddAmount", delayAddAmount);
    v("isSetOnStart", isSetOnStart);
}

void SlowTime::Update() {
    if (const InputManager* input = PlayerInput(); input && input->justPointerUp) budget_ = 1;
    if (budget_ <= 0) return;
    Time::SetTimeScale(kSlowScale);
    // DeltaTime shrinks with the time scale: at 0.1 a real second takes 5 * 0.1 = 0.5 off the
    // budget, so a budget of 1 lasts about two seconds.
    budget_ -= 5 * Time::DeltaTime();
    if (budget_ <= 0) Time::SetTimeScale(1);
}

void SlowTime::OnDestroy() {
    // Never leave the next level in slow motion.
    if (budget_ > 0) Time::SetTimeScale(1);
}

void HomingCamera::Start() {
    if (camera) cameraStart_ = camera->Position();
}

void HomingCamera::Update() {
    const InputManager* input = PlayerInput();
    if (input && input->justPointerDown) Reset();
    if (input && input->justPointerUp && camera) {
        // Our hand rig has no fixed node path: the node of the player's hand is the one to follow.
        const Hand* hand = world().FindObjectOfType<Hand>();
        hand_ = hand ? hand->node() : nullptr;
        if (hand_) {
            // The step the game runs at (a setting may change the default), restored afterwards.
            if (!following_) baseStep_ = Time::FixedDeltaTime();
            // Step and time scale shrink together, so physics keeps its number of steps per real
            // second: 0.02 * 0.3 = 0.006.
            Time::SetTimeScale(timeScale);
            Time::SetFixedDeltaTime(baseStep_ * timeScale);
            // Counted down in scaled time, so the real duration is scaled as well: 2 s at 0.3
            // become 0.6.
            remaining_ = homingRialTime * timeScale;
            following_ = true;
        }
    }
    if (!following_) return;
    remaining_ -= Time::DeltaTime();
    if (hand_ && camera) camera->SetPosition(hand_->Position() + offset);
    // A hand that has disappeared ends the ride early, as nothing is left to follow.
    if (remaining_ <= 0 || !hand_) Reset();
}

void HomingCamera::Reset() {
    // Without a ride there is nothing to restore; a press or OnDestroy then leaves the time
    // settings and the camera untouched.
    if (!following_) return;
    following_ = false;
    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(baseStep_);
    if (camera) camera->SetPosition(cameraStart_);
}

void HomingCamera::OnDestroy() {
    // Never leave the next level in slow motion.
    Reset();
}

void HomingCamera::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("camera", camera);
    v("offset", offset);
    v("timeScale", timeScale);
    v("homingRialTime", homingRialTime);
}

void GiveUpAnimation::Update() {
    const InputManager* input = PlayerInput();
    if (!input || !input->justPointerDown) return;
    Tween::DelayedCall(delayDuration, [this] {
        if (animator) animator->SetBool("Idle", true);
    });
}

void GiveUpAnimation::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("animator", animator);
    v("delayDuration", delayDuration);
}
