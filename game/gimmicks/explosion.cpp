/*
 * Start launches the blast routine and schedules the node's removal. While the collider is
 * enabled, OnTriggerStay pushes bodies and sets off explosives; the routine then closes it.
 */
#include "game/gimmicks/explosion.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/flow/main.h"
#include "game/gimmicks/blast_push.h"
#include "game/gimmicks/explosive.h"

namespace {
constexpr float kLifetime = 5.0f;
}

void Explosion::Start() {
    StartRoutine(CoBlast());
    world().Destroy(node(), kLifetime);
}

Routine Explosion::CoBlast() {
    if (isDelayExplosion)
        co_yield WaitSeconds{0.1f};
    else
        co_yield WaitFixedStep{};
    // Ends the pushing; the node lives on until kLifetime is over.
    if (collider) collider->SetEnabled(false);
    if (Main::instance) Main::instance->ShakeCamera();
}

void Explosion::OnTriggerStay(Collider& other) {
    if (Rigidbody* body = other.AttachedRigidbody()) PushAwayFromBlast(*body, node()->Position(), force);
    // Repeated calls are harmless, as Explosive acts only on the first.
    if (Explosive* explosive = other.node()->GetComponent<Explosive>()) explosive->Explosion();
}

void Explosion::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("force", force);
    v("collider", collider);
    v("isDelayExplosion", isDelayExplosion);
}
