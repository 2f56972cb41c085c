/*
 * Small one-shot reactions that scenes or collisions set off. FireIgnition and BreakableGlass each
 * keep a flag so that repeated triggers run their effect once, while the dentures can be shot
 * again and again. Spawned or loosened pieces get an impulse and a timed destruction.
 */
#include "game/levelscripts/weapon_props.h"

#include "engine/audio/audio_source.h"
#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/gimmicks/explosive.h"

void DeathGrandma::DenturesShot() {
    if (!denturesPrefab || !spornPoint) return;
    Node* dentures = denturesPrefab->Instantiate(world(), parent.Get());
    if (!dentures) return;
    dentures->SetPositionAndRotation(spornPoint->Position(), spornPoint->Rotation());
    // As an impulse it is divided by the mass: 10 N·s on 2 kg gives 5 m/s.
    if (Rigidbody* body = dentures->GetComponent<Rigidbody>())
        body->AddForce(spornPoint->Forward() * denturesSpeed, ForceMode::Impulse);
    world().Destroy(dentures, kDenturesLife);
}

void DeathGrandma::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("denturesPrefab", denturesPrefab);
    v("spornPoint", spornPoint);
    v("parent", parent);
    v("denturesSpeed", denturesSpeed);
}

void FireIgnition::Update() {
    // A bomb that went off on its own is gone, and the fire follows it.
    if ((fireEffect && fireEffect->ActiveSelf()) || !explosive) Fire();
}

// The other body may be any part of an explosive, so its parents are searched too.
void FireIgnition::OnCollisionEnter(const Collision& collision) {
    Node* other = collision.node.Get();
    if (other && other->GetComponentInParent<Explosive>()) Fire();
}

void FireIgnition::Fire() {
    if (fired_) return;
    // Set before the explosion, so a call that comes back here returns at once, as do Update's
    // calls while the effect stays active.
    fired_ = true;
    if (fireEffect) fireEffect->SetActive(true);
    if (explosive) explosive->Explosion();
    Node* self = node();
    // Relative travel: from local Y 3 with a distance of -10 the fire ends at -7, then is switched
    // off.
    sink_ = Tween::LocalMoveY(self, moveDistance, downTime)
                .SetRelative()
                .SetEase(Ease::Linear)
                .OnComplete([self] { self->SetActive(false); });
}

void FireIgnition::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("fireEffect", fireEffect);
    v("explosive", explosive);
    v("moveDistance", moveDistance);
    v("downTime", downTime);
}

void BreakableGlass::GlassBroken() {
    if (broken_) return;
    broken_ = true;
    if (SE && SE->clip) SE->PlayOneShot(SE->clip.Shared());
    // The shards stay in the level, so that they go with it if it ends first.
    Node* keep = node()->Parent();
    for (const Ref<Node>& piece : debris) {
        if (!piece) continue;
        piece->SetActive(true);
        // Must come before the pane is destroyed, or the shards would go with it.
        piece->SetParent(keep);
        if (Rigidbody* body = piece->GetComponent<Rigidbody>())
            body->AddForce(kDebrisImpulse, ForceMode::Impulse);
        world().Destroy(piece.Get(), kDebrisLife);
    }
    world().Destroy(node());
}

void BreakableGlass::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("SE", SE);
    v("debris", debris);
}

void CocoSpread::Spread() {
    // With no constraints left, the body is free to move and turn on every axis.
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetConstraints(RigidbodyConstraints::None);
}
