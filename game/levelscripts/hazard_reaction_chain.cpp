/*
 * Runs delayed one-shot effects through one base class: Reaction() marks the object as executed
 * and schedules the virtual OnComplete(), where each subclass applies its effect. The prop and
 * enemy reactions also override Reaction() to start tweens that last as long as that delay. Props,
 * counters and group unlocks trigger other reactions through the same base call, so chains can
 * nest. isExecuted also ends a chain that leads back to itself.
 */
#include "game/levelscripts/hazard_reaction_chain.h"

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/resources.h"
#include "engine/fracture/fracture.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "game/enemies/enemy.h"

RigidbodyConstraints WithoutPositionFreeze(RigidbodyConstraints constraints, bool x, bool y, bool z) {
    int32_t freed = 0;
    if (x) freed |= static_cast<int32_t>(RigidbodyConstraints::FreezePositionX);
    if (y) freed |= static_cast<int32_t>(RigidbodyConstraints::FreezePositionY);
    if (z) freed |= static_cast<int32_t>(RigidbodyConstraints::FreezePositionZ);
    // Only the chosen position bits are cleared: X and Y frozen with x set leaves Y frozen.
    // Rotation freezes pass through unchanged.
    return static_cast<RigidbodyConstraints>(static_cast<int32_t>(constraints) & ~freed);
}

void ReactionObject::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("isExecuted", isExecuted);
    v("duration", duration);
}

void ReactionObject::Reaction() {
    if (isExecuted) return;
    // Set before the delay starts, so a second trigger during the wait is ignored. Nothing here
    // resets it, and a level that stores it as true disables the reaction.
    isExecuted = true;
    // A tween rather than a routine: the reaction may have to switch on its own inactive node.
    Tween::DelayedCall(duration, [this] { OnComplete(); }).SetOwner(this);
}

void ReactionActive::Fields(FieldVisitor& v) {
    ReactionObject::Fields(v);
    v("active", active);
}

void ReactionActive::OnComplete() {
    node()->SetActive(active);
}

void ReactionConstraintsUnlocker::Fields(FieldVisitor& v) {
    ReactionObject::Fields(v);
    v("x", x);
    v("y", y);
    v("z", z);
}

void ReactionConstraintsUnlocker::OnComplete() {
    // The constraints are read on completion, so changes made during the delay are kept.
    if (Rigidbody* body = GetComponent<Rigidbody>())
        body->SetConstraints(WithoutPositionFreeze(body->Constraints(), x, y, z));
}

void ReactionAnimator::Fields(FieldVisitor& v) {
    ReactionObject::Fields(v);
    v("stopAnimator", stopAnimator);
}

void ReactionAnimator::OnComplete() {
    if (Animator* animator = GetComponent<Animator>(); animator && stopAnimator) animator->speed = 0;
}

void ReactionExplode::OnComplete() {
    Fracture::Shatter(*node());
}

void ReactionMaterials::Fields(FieldVisitor& v) {
    ReactionObject::Fields(v);
    v("meshRenderer", meshRenderer);
    v("materials", materials);
}

void ReactionMaterials::OnComplete() {
    // The whole list is replaced, not merged slot by slot; an empty list leaves the renderer with
    // none.
    if (meshRenderer) meshRenderer->materials = materials;
}

void ReactionProp::Fields(FieldVisitor& v) {
    ReactionObject::Fields(v);
    v("enablePosition", enablePosition);
    v("targetPosition", targetPosition);
    v("enableRotation", enableRotation);
    v("targetRotation", targetRotation);
    v("enableScale", enableScale);
    v("targetScale", targetScale);
    v("cascades", cascades);
}

void ReactionProp::Reaction() {
    // The base makes the same check but cannot tell its caller; without this one, a repeated call
    // would start the tweens again.
    if (isExecuted) return;
    ReactionObject::Reaction();
    if (enablePosition) Tween::LocalMove(node(), targetPosition, duration);
    if (enableRotation) Tween::LocalRotate(node(), targetRotation, duration);
    if (enableScale) Tween::Scale(node(), targetScale, duration);
}

void ReactionProp::OnComplete() {
    // The tweens and this call end at about the same time, in no order relied on here. Writing the
    // targets makes the pose exact before the cascades start.
    if (enablePosition) node()->SetLocalPosition(targetPosition);
    if (enableRotation) node()->SetLocalEulerAngles(targetRotation);
    if (enableScale) node()->SetLocalScale(targetScale);
    // Delays add up along a chain: a cascade with a duration of 0.3 s under a prop of 0.3 s
    // completes about 0.6 s after the prop was triggered.
    for (auto& cascade : cascades)
        if (cascade) cascade->Reaction();
}

void ReactionEnemy::Fields(FieldVisitor& v) {
    ReactionObject::Fields(v);
    v("enemy", enemy);
    v("changePosition", changePosition);
    v("position", position);
    v("changeRotation", changeRotation);
    v("rotationEulerAngles", rotationEulerAngles);
    v("lookAtPlayer", lookAtPlayer);
    v("changeAnimation", changeAnimation);
    v("animationName", animationName);
    v("stopAnimation", stopAnimation);
    v("death", death);
}

void ReactionEnemy::Reaction() {
    // Without an enemy the reaction is not marked as executed, so a later call can still run it
    // once one is set.
    if (!enemy || isExecuted) return;
    ReactionObject::Reaction();
    if (changePosition) Tween::LocalMove(enemy->node(), position, duration);
    if (changeRotation && enemy->rigidBody)
        Tween::Rotate(enemy->rigidBody.Get(), rotationEulerAngles, duration);
}

void ReactionEnemy::OnComplete() {
    // Checked again because the reference may have become null during the delay.
    if (!enemy) return;
    if (lookAtPlayer) enemy->look = true;
    if (changeAnimation) {
        // The clip is loaded only to decide on the log line; the change is requested either way.
        if (Resources::Load<AnimationClip>("Animations/" + animationName))
            Log::Info("[ReactionEnemy.OnComplete] animationName:" + animationName + " が設定されました");
        enemy->ChangeAnimation(animationName);
    }
    // Stopping comes after the change, so with both flags set it acts on the new animation.
    if (stopAnimation) enemy->StopAnimation();
    if (death) enemy->Kill(Enemy::KillType::Power, Vec3(0.0f), Vec3(0.0f), 0);
}

void ReactionCounter::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("threshold", threshold);
    v("reactions", reactions);
}

void ReactionCounter::OnDeath() {
    if (threshold <= 0 || !Enabled()) return;
    // With a threshold of 2 the first death counts to 1 and the second fires. The test is for
    // equality, so a counter enabled again later counts past the threshold and stays silent.
    if (++count_ != threshold) return;
    for (auto& reaction : reactions)
        if (reaction) reaction->Reaction();
    SetEnabled(false);
}

void GroupConstraintsObject::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("reactionObjects", reactionObjects);
}

void GroupConstraintsObject::UnlockConstraints() {
    for (Rigidbody* body : node()->GetComponentsInChildren<Rigidbody>(true))
        body->SetConstraints(RigidbodyConstraints::None);
    for (auto& reaction : reactionObjects)
        if (reaction) reaction->Reaction();
}
