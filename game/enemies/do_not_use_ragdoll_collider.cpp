/*
 * Start launches a routine that waits and then disables the listed colliders, while OnKill enables
 * the same list again; both loops skip null entries, so the list may have gaps.
 */
#include "game/enemies/do_not_use_ragdoll_collider.h"

#include "engine/core/fields.h"
#include "engine/physics/collider.h"

void DoNotUseRagdollCollider::Start() {
    StartRoutine(CoDisableParts());
}

Routine DoNotUseRagdollCollider::CoDisableParts() {
    co_yield WaitSeconds{1.0f};
    for (const Ref<Collider>& part : ragdollParts)
        if (part) part->SetEnabled(false);
}

void DoNotUseRagdollCollider::OnKill() {
    for (const Ref<Collider>& part : ragdollParts)
        if (part) part->SetEnabled(true);
}

void DoNotUseRagdollCollider::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("ragdollParts", ragdollParts);
}
