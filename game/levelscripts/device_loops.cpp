/*
 * Small motions that run on their own: tweens that turn, shuttle or raise an object, a pose copied
 * from a seat, and timed or contact-driven jumps. The tweens that move rigidbodies use the fixed
 * update, in step with physics. Longer motions are chained through completion callbacks, where the
 * end of one tween starts the next or clears a flag that Update checks.
 */
#include "game/levelscripts/device_loops.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/enemy.h"

void Ring::Start() {
    tween_ = Tween::LocalRotate(node(), rotation, duration, RotateMode::LocalAxisAdd)
                 .SetEase(ease)
                 .SetLoops(-1, LoopType::Restart)
                 .SetDelay(delay)
                 .SetUpdate(UpdateType::Fixed);
}

void Ring::Kill() {
    // The tween drives the node, not this component, so it has to be stopped separately; removing
    // the component alone could leave the node turning.
    tween_.Kill();
    world().Destroy(this);
}

void Ring::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("rotation", rotation);
    v("duration", duration);
    v("ease", ease);
    v("delay", delay);
}

void Doge::Start() {
    Rigidbody* body = GetComponent<Rigidbody>();
    // Both directions aim at positions derived from this stored start, so repeated trips do not
    // build up drift.
    start_ = body ? body->Position() : node()->Position();
    // Only the first trip includes startDelay; later ones, started from Back, wait delay1 alone.
    Out(startDelay + delay1);
}

void Doge::Out(float wait) {
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body) return;
    tween_ = Tween::Move(body, start_ + move, duration)
                 .SetEase(ease)
                 .SetDelay(wait)
                 .SetUpdate(UpdateType::Fixed)
                 .OnComplete([this] { Back(); })
                 .SetOwner(this);
}

// Completes the cycle: Out ends by calling this, and this calls Out again only when loop is set.
// Otherwise the body makes one round trip and rests at its start. The wait of delay2 is spent at
// the far end.
void Doge::Back() {
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body) return;
    tween_ = Tween::Move(body, start_, duration)
                 .SetEase(ease)
                 .SetDelay(delay2)
                 .SetUpdate(UpdateType::Fixed)
                 .OnComplete([this] {
                     if (loop) Out(delay1);
                 })
                 .SetOwner(this);
}

void Doge::Kill() {
    tween_.Kill();
    world().Destroy(this);
}

void Doge::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("move", move);
    v("duration", duration);
    v("ease", ease);
    v("startDelay", startDelay);
    v("delay1", delay1);
    v("delay2", delay2);
    v("loop", loop);
}

void BigHead::Start() {
    if (mouthUpBone)
        up_ = Tween::LocalRotate(mouthUpBone.Get(), mouthUpTargetAngle, animationDuration)
                  .SetEase(mouthAnimationEase)
                  .SetLoops(-1, LoopType::Yoyo);
    if (mouthDownBone)
        down_ = Tween::LocalRotate(mouthDownBone.Get(), mouthDownTargetAngle, animationDuration)
                    .SetEase(mouthAnimationEase)
                    .SetLoops(-1, LoopType::Yoyo);
}

// The tweens loop forever and act on the bones rather than on this component, so they are ended
// here.
void BigHead::OnDestroy() {
    up_.Kill();
    down_.Kill();
}

void BigHead::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("mouthUpBone", mouthUpBone);
    v("mouthDownBone", mouthDownBone);
    v("mouthUpTargetAngle", mouthUpTargetAngle);
    v("mouthDownTargetAngle", mouthDownTargetAngle);
    v("animationDuration", animationDuration);
    v("mouthAnimationEase", mouthAnimationEase);
}

void Sit::Update() {
    if (!seat) return;
    const Vec3 position = seat->Position() + offset;
    // Multiplying on the right applies angleOffset in the seat's own axes, while the position
    // offset above is added in world axes and does not turn with the seat.
    const Quat rotation = seat->Rotation() * Math::Euler(angleOffset);
    if (Rigidbody* body = GetComponent<Rigidbody>()) {
        // Body and node get the same pose, so physics and the displayed object do not disagree
        // until the next step.
        body->SetPosition(position);
        body->SetRotation(rotation);
    }
    node()->SetPositionAndRotation(position, rotation);
}

void Sit::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("seat", seat);
    v("offset", offset);
    v("angleOffset", angleOffset);
}

void mogura::Update() {
    // The flag stays set for the whole rise and return, so a new hole is picked only once the body
    // is back down.
    if (moving_ || hideObjects.empty()) return;
    Rigidbody* body = GetComponent<Rigidbody>();
    const Ref<Node>& hole =
        hideObjects[static_cast<size_t>(Random::Range(0, static_cast<int>(hideObjects.size())))];
    // With a null hole nothing is marked as moving, so the next update simply draws again.
    if (!body || !hole) return;
    const Vec3 down = hole->Position() + Vec3(0, 0, kHoleDepthOffset);
    // Both poses are set before the tween starts, so the rise begins at the new hole and not at
    // the previous one.
    body->node()->SetPosition(down);
    body->SetPosition(down);
    moving_ = true;
    tween_ = Tween::MoveY(body, down.y + moveDistance, moveTime)
                 .SetEase(easeType)
                 .SetUpdate(UpdateType::Fixed)
                 .OnComplete([this, body, y = down.y] {
                     tween_ = Tween::MoveY(body, y, moveTime)
                                  .SetEase(easeType)
                                  .SetUpdate(UpdateType::Fixed)
                                  .OnComplete([this] { moving_ = false; })
                                  .SetOwner(this);
                 })
                 .SetOwner(this);
}

void mogura::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("hideObjects", hideObjects);
    v("moveDistance", moveDistance);
    v("moveTime", moveTime);
    v("easeType", easeType);
}

void DogezaFrog::Update() {
    wait_ += Time::DeltaTime();
    if (wait_ < jumpInterval) return;
    // The overshoot is dropped: with an interval of 1 and frames of 0.3 s, the jump comes at 1.2 s
    // and counting restarts from 0, not 0.2.
    wait_ = 0;
    if (Rigidbody* body = GetComponent<Rigidbody>()) {
        body->AddForce(jumpPower, ForceMode::Impulse);
        body->AddTorque(rotatePower, ForceMode::Impulse);
    }
}

void DogezaFrog::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("jumpInterval", jumpInterval);
    v("jumpPower", jumpPower);
    v("rotatePower", rotatePower);
}

void JumpChick::OnCollisionEnter(const Collision&) {
    Log::Info("飛ぶぞ");
    // The random wait of up to a second spreads out the jumps of objects that land together.
    Tween::DelayedCall(Random::Range(0.0f, 1.0f), [this] {
        if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetVelocity(Vec3(0, jumpForce, 0));
    });
}

void JumpChick::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("jumpForce", jumpForce);
}

void GoodByeDeathPerson::Update() {
    if (!enemy || !enemy->killed) return;
    // Every update after the death schedules one more shift, so once kLag has passed the node
    // slides on by one unit along x per frame.
    Tween::DelayedCall(kLag, [this] { node()->Translate(Vec3(1, 0, 0), true); });
}

void GoodByeDeathPerson::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("enemy", enemy);
}
