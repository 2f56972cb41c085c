/*
 * Both blades stick by freezing every axis of their rigidbody. The knife does so in its own
 * collision callback, after moving to the enemy's nearest grab point; the shuriken waits for a
 * call to ShurikenStings and is unfrozen while grabbed.
 */
#include "game/levelscripts/weapon_blades.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/enemy.h"
#include "game/player/grab_point.h"
#include "game/player/throwable_object.h"

void ThrowingKnife::OnCollisionEnter(const Collision& collision) {
    Node* other = collision.node.Get();
    if (!other) return;
    Log::Info("OnTriggerHandler name: " + other->Name());
    Enemy* enemy = other->GetComponentInParent<Enemy>();
    if (!enemy) return;
    Log::Info("OnTriggerHandler enemy");
    // A collision without contact points falls back to the knife's own position.
    const Vec3 at = collision.contacts.empty() ? node()->Position() : collision.contacts.front().point;
    GrabPoint* point = enemy->GetNearestGrabPoint(at);
    if (!point) return;
    // As a child of the grab point, the knife follows the enemy's movement.
    node()->SetParent(point->node());
    node()->SetLocalPosition(Vec3(0.0f));
    if (throwable) throwable->KillVelocity();
    if (rigidbody) rigidbody->SetConstraints(RigidbodyConstraints::FreezeAll);
}

void ThrowingKnife::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("throwable", throwable);
    v("rigidbody", rigidbody);
}

void ShurikenController::Update() {
    // Repeated each frame while held, so a stuck shuriken comes loose once it is grabbed.
    if (throwable && rigidbody && throwable->GetThrowableState() == ThrowableState::Grabbed)
        rigidbody->SetConstraints(RigidbodyConstraints::None);
}

void ShurikenController::ShurikenStings() {
    // Without a `throwable` the blade counts as not held and freezes.
    if (!rigidbody || (throwable && throwable->GetThrowableState() == ThrowableState::Grabbed)) return;
    rigidbody->SetConstraints(RigidbodyConstraints::FreezeAll);
}

void ShurikenController::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("throwable", throwable);
    v("rigidbody", rigidbody);
}
