/*
 * Listens to the hand's `onGrabbing` and `onThrow` events between Start and OnDestroy and answers
 * each with one move of the arm body.
 */
#include "game/player/arm_helper.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/physics/rigidbody.h"
#include "game/player/hand.h"
#include "game/player/player.h"

void ArmHelper::Start() {
    if (rigidbody) startPosition = rigidbody->Position();
    player = node()->GetComponentInParent<Player>();
    hand_ = player ? player->hand : nullptr;
    if (!hand_) return;
    // The handlers hold a checked reference, so an event after this component is gone does
    // nothing.
    Ref<ArmHelper> self = this;
    grabId_ = hand_->onGrabbing.Add([self] {
        if (self) self->OnGrab();
    });
    throwId_ = hand_->onThrow.Add([self] {
        if (self) self->OnThrow();
    });
}

void ArmHelper::OnDestroy() {
    // Without a hand in Start nothing was subscribed.
    if (!hand_) return;
    hand_->onGrabbing.Remove(grabId_);
    hand_->onThrow.Remove(throwId_);
}

void ArmHelper::OnGrab() {
    Log::Info("掴んだ : " + node()->Name());
    if (!rigidbody || !grabbingPosition) return;
    // Only x follows the holding point: start (0, 1, 2) and holding x 0.5 give (0.5, 1, 2).
    rigidbody->MovePosition(Vec3(grabbingPosition->Position().x, startPosition.y, startPosition.z));
}

void ArmHelper::OnThrow() {
    Log::Info("投げた : " + node()->Name());
    if (rigidbody) rigidbody->MovePosition(startPosition);
}

void ArmHelper::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("player", player);
    v("grabbingPosition", grabbingPosition);
    v("rigidbody", rigidbody);
}
