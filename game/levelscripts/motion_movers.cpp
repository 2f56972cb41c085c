/*
 * Moves nodes and bodies by four separate rules. The dash and the drift step their node in Update,
 * the shuttle pushes a rigid body in FixedUpdate, and the shake hands its motion to a looping
 * tween. The shuttle stands still until GoingCar is called, which also takes the body's current
 * position as the new zero point.
 */
#include "game/levelscripts/motion_movers.h"

#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"

void DashToPlayer::Start() {
    start_ = node()->Position();
    dashing_ = true;
}

void DashToPlayer::Update() {
    // Reach is measured from the position Start stored, and the check precedes the step, so the
    // last step can carry the node slightly past dashDistance.
    if (!dashing_ || !target || Math::Distance(node()->Position(), start_) >= dashDistance) return;
    node()->SetPosition(
        Math::MoveTowards(node()->Position(), target->Position(), dashSpeed * Time::DeltaTime()));
}

void DashToPlayer::Dash() {
    dashing_ = true;
}
void DashToPlayer::Stop() {
    dashing_ = false;
}

void DashToPlayer::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("target", target);
    v("dashDistance", dashDistance);
    v("dashSpeed", dashSpeed);
}

void ConstantMove::Update() {
    node()->SetPosition(node()->Position() + move * speed * Time::DeltaTime());
}

void ConstantMove::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("move", move);
    v("speed", speed);
}

void ObjectMoveController::Start() {
    if (ObjRB) start_ = ObjRB->Position();
}

void ObjectMoveController::GoingCar() {
    if (ObjRB) start_ = ObjRB->Position();
    going_ = true;
    elapsed_ = 0;
}

namespace {
// 0 up to `length` and back again, period 2 × length.
float PingPong(float t, float length) {
    // A zero or negative reach holds that axis still and keeps Repeat from getting an empty range.
    if (length <= 0) return 0;
    // With length 3 and t 4, Repeat gives 4, its distance from 3 is 1, and the result is 2, on the
    // way back.
    return length - std::fabs(Math::Repeat(t, length * 2) - length);
}
float Sawtooth(float t, float length) {
    return length <= 0 ? 0 : Math::Repeat(t, length);
}
}  // namespace

void ObjectMoveController::FixedUpdate() {
    if (!going_ || !ObjRB) return;
    elapsed_ += Time::FixedDeltaTime();
    // The axes share this distance but have their own periods: at SPEED 1 in ping-pong, reaches of
    // 2 and 3 return to the start after 4 and 6 seconds.
    const float s = elapsed_ * SPEED;
    Vec3 offset;
    if (addPingpong) {
        offset = Vec3(PingPong(s, moveVal.x), PingPong(s, moveVal.y), PingPong(s, moveVal.z));
    } else {
        offset =
            Vec3(Sawtooth(s, moveVal.x) * directionAdjust, Sawtooth(s, moveVal.y), Sawtooth(s, moveVal.z));
    }
    ObjRB->MovePosition(start_ + offset);
}

void ObjectMoveController::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("ObjRB", ObjRB);
    v("moveVal", moveVal);
    v("SPEED", SPEED);
    v("addPingpong", addPingpong);
    v("directionAdjust", directionAdjust);
}

void ShakePosition::Start() {
    Node* shaken = target ? target.Get() : node();
    const Vec3 rest = shaken->LocalPosition();
    Ref<Node> shakenRef(shaken);
    tween_ = Tween::ShakePosition(shaken, duration, strength, vibrato, randomness, false, fadeOut)
                 .SetRelative()
                 .SetEase(Ease::Linear)
                 .SetLoops(-1)
                 .OnStepComplete([shakenRef, rest] {
                     // Putting the node back at its rest position after each loop keeps leftover
                     // offsets from adding up; the Ref is tested because the target may be gone by
                     // then.
                     if (shakenRef) shakenRef->SetLocalPosition(rest);
                 });
}

void ShakePosition::OnDestroy() {
    tween_.Kill();
}

void ShakePosition::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("target", target);
    v("duration", duration, FieldRange::Above(0));
    v("strength", strength);
    v("vibrato", vibrato);
    v("randomness", randomness);
    v("fadeOut", fadeOut);
}
