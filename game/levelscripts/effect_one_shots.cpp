/*
 * Sets off one effect per class, when a trigger is entered, when another script calls the method,
 * or on a repeating timer. The spawning classes share SpawnOn, and unset references make a call do
 * nothing.
 */
#include "game/levelscripts/effect_one_shots.h"

#include "engine/audio/audio_source.h"
#include "engine/camera/impulse_source.h"
#include "engine/core/fields.h"
#include "engine/physics/collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/particle_system.h"

namespace {
// Parenting makes the effect follow its node, and the pose set afterwards replaces whatever pose
// the template gave the copy. Each call adds a new copy; a missing template or parent gives null.
Node* SpawnOn(const AssetRef<Template>& prefab, Node* parent, World& world) {
    const Template* t = prefab.Get();
    if (!t || !parent) return nullptr;
    Node* spawned = t->Instantiate(world, parent);
    if (spawned) spawned->SetPositionAndRotation(parent->Position(), parent->Rotation());
    return spawned;
}
}  // namespace

void GoalDetector::OnTriggerEnter(Collider& other) {
    // Looks at the node's components, not at the collider that entered: a box beside a sphere on
    // the same node counts.
    if (confetti && other.node()->GetComponent<SphereCollider>()) confetti->Play();
}

void GoalDetector::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("confetti", confetti);
}

void EffectTrigger::OnTriggerEnter(Collider&) {
    if (effect) effect->SetActive(true);
}

void EffectTrigger::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("effect", effect);
}

void BearEffect::CatchBear() {
    SpawnOn(effectItem, enemy.Get(), world());
}

void BearEffect::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("effectItem", effectItem);
    v("enemy", enemy);
}

void HevensDoor::ToHeven() {
    SpawnOn(effect, FX_POS.Get(), world());
}

void HevensDoor::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("effect", effect);
    v("FX_POS", FX_POS);
}

void WalkWithImpluse::Start() {
    if (!impulseSource) impulseSource.Reset(GetComponent<ImpulseSource>());
    StartRoutine(CoWalk());
}

Routine WalkWithImpluse::CoWalk() {
    for (;;) {
        // The impulse comes before the wait. The source is tested in each round, so the loop
        // outlives a missing one, and a changed duration applies from the next wait.
        if (impulseSource) impulseSource->GenerateImpulse();
        co_yield WaitSeconds{duration};
    }
}

void WalkWithImpluse::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("impulseSource", impulseSource);
    v("duration", duration, FieldRange::Above(0));
}

void RingBell::RingingBell() {
    if (SE) SE->Play();
}

void RingBell::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("SE", SE);
}
