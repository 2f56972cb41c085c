/*
 * Runs staged performances: a factory press, a crane, a head that copies a target, and an enemy
 * playing random animations. The factory polls a clock in Update and hands its moves to tweens,
 * while the crane and the animation player are routines that wait between steps. The crane shares
 * `target_` and `carrying_` among three methods: the trigger picks an enemy, the routine grabs and
 * releases it, and Update holds it at the grip.
 */
#include "game/levelscripts/device_performers.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"
#include "game/enemies/enemy.h"
#include "game/flow/camera_shaker.h"

namespace {
/// The factory moves its enemy only while nobody else does: alive and left alone by the hand.
bool Carried(const Ref<Enemy>& enemy) {
    return enemy && !enemy->killed && enemy->rigidBody && enemy->GetThrowableState() == ThrowableState::Idle;
}

// Writes both the node and the body, so that neither keeps the old position.
void Place(Rigidbody& body, Vec3 position) {
    body.node()->SetPosition(position);
    body.SetPosition(position);
}
}  // namespace

void Factory::Start() {
    // Kept for good: each cycle aims from this point, so the pusher cannot drift.
    if (pusher) pusherStart_ = pusher->Position();
    BeginCycle();
}

void Factory::Update() {
    clock_ += Time::DeltaTime();
    // `returned_` lets the return start once per cycle. With down 1, wait1 0.5, up 1 and wait2
    // 0.5, it starts at 1.5 s and the next cycle at 3 s.
    if (!returned_ && clock_ >= down + wait1) Return();
    if (clock_ >= down + wait1 + up + wait2) BeginCycle();
}

void Factory::BeginCycle() {
    // Time past the end of the cycle is dropped, so a cycle can last up to a frame longer than its
    // four parts.
    clock_ = 0;
    returned_ = false;
    if (pusher) Tween::Move(pusher.Get(), pusherStart_ - Vec3(0, distance, 0), down).SetEase(ease);
    if (egg && spawnPos) Place(*egg, spawnPos->Position());
    // The enemy starts where Return brings the egg, so it takes over the egg's place as the egg
    // jumps back to the spawn point.
    if (Carried(enemy) && pusherPos) Place(*enemy->rigidBody, pusherPos->Position());
    if (cameraShaker) cameraShaker->CameraShake();
    if (sound) sound->Play();
}

void Factory::Return() {
    returned_ = true;
    if (pusher) Tween::Move(pusher.Get(), pusherStart_, up).SetEase(ease);
    if (egg && pusherPos) Tween::Move(egg.Get(), pusherPos->Position(), up).SetEase(ease);
    if (Carried(enemy) && endPos) Tween::Move(enemy->rigidBody.Get(), endPos->Position(), up).SetEase(ease);
}

void Factory::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("pusher", pusher);
    v("distance", distance);
    v("down", down);
    v("wait1", wait1);
    v("up", up);
    v("wait2", wait2);
    v("ease", ease);
    v("egg", egg);
    v("enemy", enemy);
    v("spawnPos", spawnPos);
    v("pusherPos", pusherPos);
    v("endPos", endPos);
    v("cameraShaker", cameraShaker);
    v("sound", sound);
}

void CraneBehavior::Start() {
    // Run reads the arm in its first line, so it must not start without one.
    if (arm) StartRoutine(Run());
}

Routine CraneBehavior::Run() {
    // The rest height is read once; lowering and lifting both aim from it, so repeated cycles do
    // not shift the arm.
    const Vec3 top = arm->LocalPosition();
    do {
        Tween::LocalMoveY(arm.Get(), top.y - armDownAmount, armDownDuration);
        // The tween runs by itself; waiting for the same duration is what keeps the steps in
        // order.
        co_yield WaitSeconds{armDownDuration};
        for (const Ref<Node>& pinch : pinches)
            if (pinch) Tween::LocalRotate(pinch.Get(), Vec3(0, 0, 10), pinchDuration);
        co_yield WaitSeconds{pinchDuration};
        // With no living target the arm still goes through the whole cycle, empty.
        if (target_ && !target_->killed) {
            // Kinematic while held, so that physics does not work against the positions set in
            // Update.
            if (target_->rigidBody) target_->rigidBody->SetIsKinematic(true);
            if (Animator* animator = target_->node()->GetComponentInChildren<Animator>())
                animator->SetBool("Idle", true);
            targetStartHeight_ = target_->node()->Position().y;
            carrying_ = true;
        }
        Tween::LocalMoveY(arm.Get(), top.y, armUpDuration);
        co_yield WaitSeconds{armUpDuration};
        // Counted from the current x, with the side flipped each cycle: an amount of 3 takes the
        // arm from 0 to 3 and back to 0.
        const float side = isMoveRight ? armHorizontalMoveAmount : -armHorizontalMoveAmount;
        Tween::LocalMoveX(arm.Get(), arm->LocalPosition().x + side, armHorizontalMoveDuration);
        co_yield WaitSeconds{armHorizontalMoveDuration};
        // Physics is given back before the reference is cleared. After that, an enemy has to enter
        // the trigger anew to be picked.
        if (carrying_ && target_ && target_->rigidBody) target_->rigidBody->SetIsKinematic(false);
        carrying_ = false;
        target_.Reset(nullptr);
        isMoveRight = !isMoveRight;
        for (const Ref<Node>& pinch : pinches)
            if (pinch) Tween::LocalRotate(pinch.Get(), Vec3(0, 0, 45), 0.1f);
        co_yield WaitSeconds{0.1f};
    } while (isLoop && arm);
}

void CraneBehavior::Update() {
    if (!carrying_ || !target_ || !setTargetTransform) return;
    const Vec3 hold = setTargetTransform->Position();
    // Waits until the grip has risen to the height of the grab, so the target is not pulled down
    // first: grabbed at 2, it stays put while the grip is at 1.6.
    if (hold.y < targetStartHeight_) return;
    target_->node()->SetPosition(hold);
}

void CraneBehavior::OnTriggerEnter(Collider& other) {
    // The target is locked while carried; before that, the last living enemy to enter wins.
    if (carrying_) return;
    if (Enemy* enemy = other.node()->GetComponentInParent<Enemy>(); enemy && !enemy->killed) target_ = enemy;
}

void CraneBehavior::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("arm", arm);
    v("armDownAmount", armDownAmount);
    v("armDownDuration", armDownDuration);
    v("pinches", pinches);
    v("pinchDuration", pinchDuration);
    v("armUpDuration", armUpDuration);
    v("armHorizontalMoveAmount", armHorizontalMoveAmount);
    v("armHorizontalMoveDuration", armHorizontalMoveDuration);
    v("isMoveRight", isMoveRight);
    v("isLoop", isLoop);
    v("setTargetTransform", setTargetTransform);
}

void HeadFollower::Start() {
    if (humanoidAnimator) head_ = humanoidAnimator->GetBoneTransform(HumanBodyBones::Head);
    if (!head_)
        Log::Error(
            "ヒューマノイドモデルの頭部ボーンが見つかりません。Animatorが正しく設定されているか確認してくださ"
            "い。");
}

void HeadFollower::LateUpdate() {
    // Written in LateUpdate, after the frame's Update calls, so that it has the last word over the
    // animated pose.
    if (head_ && headTarget) head_->SetPositionAndRotation(headTarget->Position(), headTarget->Rotation());
}

void HeadFollower::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("humanoidAnimator", humanoidAnimator);
    v("headTarget", headTarget);
}

void RandomAnimation::Start() {
    enemy_ = GetComponent<Enemy>();
    if (!enemy_) {
        Log::Warning("Enemy component is not found.");
        return;
    }
    // Change needs at least one entry, as it indexes the list and divides by its size.
    if (!animations.empty()) StartRoutine(Run());
}

Routine RandomAnimation::Run() {
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        co_yield WaitSeconds{delay};
        // The bound is drawn anew at every check.
        for (int count = 0; count < Random::Range(5, 8); ++count) {
            // Happens 5 to 7 times: the first five checks pass for any draw, the sixth only for a
            // 6 or 7.
            Change();
            co_yield WaitSeconds{0.5f};
        }
        co_yield WaitSeconds{1.0f};
        for (int count = 0; count < Random::Range(10, 15); ++count) {
            Change();
            co_yield WaitSeconds{0.1f};
        }
        co_yield WaitSeconds{2.0f};
    }
}

void RandomAnimation::Change() {
    const int n = static_cast<int>(animations.size());
    int pick = Random::Range(0, n);
    // Steps to the next entry instead of repeating: of 4 entries, a repeated 3 becomes 0. A list
    // of one still repeats itself.
    if (animations[static_cast<size_t>(pick)] == previous_) pick = (pick + 1) % n;
    previous_ = animations[static_cast<size_t>(pick)];
    // Once the enemy is killed the routine runs on to its last cycle without changing the
    // animation.
    if (enemy_ && !enemy_->killed) enemy_->ChangeAnimation(previous_);
}

void RandomAnimation::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("animations", animations);
    v("delay", delay);
}
