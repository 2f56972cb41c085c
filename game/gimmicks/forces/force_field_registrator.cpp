/*
 * Turns trigger contacts into membership of a force field. Both handlers pass the collider through
 * the same filter, so kinematic bodies and colliders without a body on their own node are ignored.
 */
#include "game/gimmicks/forces/force_field_registrator.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/gimmicks/forces/force_field.h"

namespace {
Rigidbody* MovableBodyOn(const Collider& other) {
    Rigidbody* body = other.node()->GetComponent<Rigidbody>();
    return body && !body->IsKinematic() ? body : nullptr;
}
}  // namespace

void ForceFieldRegistrator::OnTriggerEnter(Collider& other) {
    Log::Info("Enter - " + node()->Name());
    if (Rigidbody* body = MovableBodyOn(other); body && forceField) forceField->RegisterRigidbody(body);
}

void ForceFieldRegistrator::OnTriggerExit(Collider& other) {
    // With exits switched off, a body that entered once goes on being pushed wherever it is, until
    // it is destroyed or unregistered by other code.
    if (!isTriggerExitEnabled) return;
    Log::Info("Exit - " + node()->Name());
    if (Rigidbody* body = MovableBodyOn(other); body && forceField) forceField->UnregisterRigidbody(body);
}

void ForceFieldRegistrator::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("forceField", forceField);
    v("isTriggerExitEnabled", isTriggerExitEnabled);
}
