/*
 * Ties a body to what it hits and lets it go again. StickTo makes the connection; Release removes
 * it and starts a countdown that Update runs down and StickTo checks.
 */
#include "game/player/stick_and_release.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collision.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/rigidbody.h"

void StickAndRelease::Update() {
    // May end just below zero: 0.1 s at 0.04 s a frame goes 0.06, 0.02, -0.02, and sticking is
    // possible again.
    if (invisibleTimeLeft > 0) invisibleTimeLeft -= Time::DeltaTime();
}

void StickAndRelease::StickTo(const Collision& collision) {
    if (invisibleTimeLeft > 0 || !rigidbodyToStick) return;
    Node* body = rigidbodyToStick->node();
    Joint* joint = body->GetComponent<Joint>();
    // A joint without a connected body, such as one tied to the world, passes this test and is
    // reused.
    if (joint && joint->ConnectedBody()) return;
    if (!joint) joint = body->AddComponent<FixedJoint>();
    rigidbodyToStick->SetVelocity(Vec3(0.0f));
    rigidbodyToStick->SetAngularVelocity(Vec3(0.0f));
    joint->SetConnectedBody(collision.rigidbody.Get());
}

void StickAndRelease::Release() {
    if (rigidbodyToStick) {
        if (Joint* joint = rigidbodyToStick->node()->GetComponent<Joint>()) {
            // Disabled first: the joint must stop holding now, not at the end of the frame.
            joint->SetEnabled(false);
            world().Destroy(joint);
        }
    }
    // Set even when no joint was found, so each Release restarts the pause.
    invisibleTimeLeft = invisibleTime;
}

void StickAndRelease::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("rigidbodyToStick", rigidbodyToStick);
    v("invisibleTime", invisibleTime);
    v("invisibleTimeLeft", invisibleTimeLeft);
}
