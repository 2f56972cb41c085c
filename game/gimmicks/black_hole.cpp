/*
 * Keeps a list of bodies and accelerates each towards the hole's centre in every physics step,
 * while contact with the hole deactivates enemies and throwables. The list is filled from outside
 * through AddRigidbodyToList and is not pruned here. Init has to run before contacts can be
 * matched to the right layers.
 */
#include "game/gimmicks/black_hole.h"

#include "engine/core/fields.h"
#include "engine/core/layers.h"
#include "engine/core/node.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/enemies/ab_test_hit_reaction.h"
#include "game/enemies/enemy.h"
#include "game/player/throwable_object.h"

void BlackHole::Init() {
    col = node()->GetComponent<SphereCollider>();
    // The room between the two spheres: radii of 5 and 1 give 4.
    if (col && range) maxDist = range->Radius() - col->Radius();
    enemyLayer = Layers::NameToLayer("RagDoll");
    partsLayer = Layers::NameToLayer("NonTarget");
}

void BlackHole::AddRigidbodyToList(Rigidbody* item) {
    rbs.emplace_back(item);
}

void BlackHole::Pull() {
    const Vec3 centre = node()->Position();
    for (const Ref<Rigidbody>& body : rbs) {
        // Entries may be empty, for example when a listed body has since been destroyed.
        if (!body) continue;
        const Vec3 towards = Math::Normalized(centre - body->Position());
        // Anything not heading for the hole (at rest included) is stopped before the pull.
        if (Math::Dot(towards, Math::Normalized(body->Velocity())) <= 0) body->SetVelocity(Vec3(0.0f));
        // Applied per entry, so a body listed twice gets 20 at the default power of 10.
        body->AddForce(towards * power, ForceMode::Acceleration);
    }
}

void BlackHole::OnTouch(Collider& other) {
    Node* touched = other.node();
    if (IsSwallowLayer(touched->Layer())) {
        // The contact may be with a single body part, so the search goes up to the ancestor
        // carrying the marker, and the whole enemy is deactivated there.
        if (ABTestHitReaction* marker = touched->GetComponentInParent<ABTestHitReaction>()) {
            if (Enemy* enemy = marker->node()->GetComponent<Enemy>()) enemy->SetDead(false);
            marker->node()->SetActive(false);
        }
    }
    if (touched->GetComponent<ThrowableObject>()) touched->SetActive(false);
}

void BlackHole::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("power", power);
    v("col", col);
    v("range", range);
    v("maxDist", maxDist);
    v("enemyLayer", enemyLayer);
    v("partsLayer", partsLayer);
}
