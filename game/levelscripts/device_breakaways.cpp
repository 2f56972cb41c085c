/*
 * Four components that wait for a touch or a death and then break, launch or replace something.
 * The ice and the window subscribe to a broadcaster in Awake and unsubscribe in OnDestroy with the
 * stored subscription. The window also gathers its pieces in Awake, and FireGimmick later wakes
 * exactly those. The cannon and the respawner split the work: a contact only records a step count
 * or a delay, and FixedUpdate or Update acts on it.
 */
#include "game/levelscripts/device_breakaways.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/fields.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/fracture/fracture.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "foundation/sound/audio_source_extension.h"
#include "game/enemies/collision_event_handlers_broadcast.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_aliving_particle_controller.h"
#include "game/levelscripts/device_triggers.h"
#include "game/player/hand_event_handlers_broadcast.h"
#include "game/player/rigidbody_event.h"

void IceController::Awake() {
    if (!collisionEventHandlersBroadcast) return;
    // The handler captures a Ref and tests it before use, so it does not rely on the component
    // still being there when the trigger fires.
    Ref<IceController> self = this;
    subscription_ =
        collisionEventHandlersBroadcast->OnTriggerEnterHandler.Add([self](Collider& other, Collider*) {
            if (self && other.node()->Layer() == Layers::NoKill) self->BreakIce();
        });
}

void IceController::OnDestroy() {
    if (collisionEventHandlersBroadcast)
        collisionEventHandlersBroadcast->OnTriggerEnterHandler.Remove(subscription_);
}

void IceController::Update() {
    if (broken_) return;
    for (const Ref<Enemy>& e : relationEnemies)
        if (e && e->killed) {
            BreakIce();
            return;
        }
}

// Both the trigger handler and Update can end up here. Setting the flag before the effects run
// means only the first call breaks the ice, even if one of the effects leads back to this method.
void IceController::BreakIce() {
    if (broken_) return;
    broken_ = true;
    if (exploderTarget) Fracture::Shatter(*exploderTarget);
    if (enemyAlivingParticleController) enemyAlivingParticleController->Hide();
    if (breakSE) Zenlo::AudioSourceExtension::PlaySeClip(*breakSE, 0.9f, 1.1f);
}

void IceController::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("collisionEventHandlersBroadcast", collisionEventHandlersBroadcast);
    v("relationEnemies", relationEnemies);
    v("exploderTarget", exploderTarget);
    v("enemyAlivingParticleController", enemyAlivingParticleController);
    v("breakSE", breakSE);
}

void WindowWallController::Awake() {
    for (const Ref<Node>& root : fracturesRootObjects) {
        if (!root) continue;
        // Bodies are frozen and colliders and renderers switched off before the root goes
        // inactive. Each one is also remembered, so FireGimmick can bring it back without
        // searching the hierarchy again.
        for (Rigidbody* body : root->GetComponentsInChildren<Rigidbody>(true)) {
            body->SetIsKinematic(true);
            body->SetUseGravity(false);
            bodies_.emplace_back(body);
        }
        for (Collider* collider : root->GetComponentsInChildren<Collider>(true)) {
            collider->SetEnabled(false);
            colliders_.emplace_back(collider);
        }
        for (Renderer* renderer : root->GetComponentsInChildren<Renderer>(true)) {
            renderer->SetEnabled(false);
            renderers_.emplace_back(renderer);
        }
        root->SetActive(false);
    }
    if (!handEventHandlersBroadcast) return;
    Ref<WindowWallController> self = this;
    subscription_ = handEventHandlersBroadcast->OnTriggerEnterHandler.Add([self](Collider&, Collider*) {
        // The first root's position serves as the blast origin, not the point the hand touched. If
        // the list is empty or its first entry is null, the touch does nothing.
        if (self && !self->fracturesRootObjects.empty() && self->fracturesRootObjects.front())
            self->FireGimmick(self->fracturesRootObjects.front()->Position());
    });
}

void WindowWallController::OnDestroy() {
    if (handEventHandlersBroadcast) handEventHandlersBroadcast->OnTriggerEnterHandler.Remove(subscription_);
}

// Swaps the intact window for its pieces, then throws them. The roots are activated first, because
// components under an inactive node stay out of play even when they are enabled.
void WindowWallController::FireGimmick(Vec3 origin) {
    for (const Ref<Node>& shown : defaultVisibleObjects)
        if (shown) shown->SetActive(false);
    for (const Ref<Node>& root : fracturesRootObjects)
        if (root) root->SetActive(true);
    for (const Ref<Renderer>& renderer : renderers_)
        if (renderer) renderer->SetEnabled(true);
    for (const Ref<Collider>& collider : colliders_) {
        if (!collider) continue;
        // As triggers, the pieces report overlaps but do not push against each other or the scene
        // while they fly.
        collider->SetIsTrigger(true);
        collider->SetEnabled(true);
    }
    for (const Ref<Rigidbody>& body : bodies_) {
        if (!body) continue;
        // A kinematic body ignores forces, so this has to come before the impulses below.
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
        body->AddExplosionForce(fakeImpulsePower, origin, fakeImpulseRadius, fakeImpulseUpwardsModifier,
                                ForceMode::Impulse);
        const Vec3 away = body->Position() - origin;
        // A piece exactly at the origin has no direction to normalize, so it is sent along +Z
        // instead of dividing by zero.
        const Vec3 outwards = glm::length(away) > 0 ? glm::normalize(away) : Vec3(0, 0, 1);
        const Vec3 sideways(0, 0, Random::Range(-1.0f, 1.0f));
        // Averages the outward direction with a random push along Z. For example, outwards (1, 0,
        // 0) and sideways (0, 0, 0.5) give (0.5, 0, 0.25), which normalizes to about (0.89, 0,
        // 0.45); at the default power of 100 the impulse is about (89, 0, 45).
        const Vec3 mixed = glm::mix(outwards, sideways, 0.5f);
        // The two halves can cancel, as (0, 0, 1) and (0, 0, -1) do; such a piece gets the
        // explosion force alone.
        if (glm::length(mixed) > 0)
            body->AddForce(glm::normalize(mixed) * fakeManuallyImpulsePower, ForceMode::Impulse);
    }
    // No flag records the burst; switching off the broadcaster's node is what keeps the hand from
    // setting it off again.
    if (handEventHandlersBroadcast) handEventHandlersBroadcast->node()->SetActive(false);
}

void WindowWallController::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("fracturesRootObjects", fracturesRootObjects);
    v("defaultVisibleObjects", defaultVisibleObjects);
    v("handEventHandlersBroadcast", handEventHandlersBroadcast);
    v("fakeImpulsePower", fakeImpulsePower);
    v("fakeImpulseRadius", fakeImpulseRadius);
    v("fakeImpulseUpwardsModifier", fakeImpulseUpwardsModifier);
    v("fakeManuallyImpulsePower", fakeManuallyImpulsePower);
}

void CannonHuman::OnTriggerEnter(Collider& other) {
    if (!IsHand(other.node()) || !enemy || !forward) return;
    Log::Info("[CannonHuman] OnTriggerEnter");
    enemy->KillWithEffect(Enemy::KillType::Punch, Vec3(0), Vec3(0), 10);
    if (explosion) explosion->SetActive(true);
    // Only arms the countdown, so that the pushes fall on physics steps in FixedUpdate. Another
    // hand contact sets it back to the full count.
    stepsLeft_ = kPushSteps;
}

void CannonHuman::FixedUpdate() {
    if (stepsLeft_ <= 0) return;
    // The step is spent before the references are checked, so the countdown runs out even if the
    // enemy is gone.
    --stepsLeft_;
    if (!enemy || !forward) return;
    const Vec3 push = forward->Forward() * force;
    // VelocityChange ignores mass, so heavy and light ragdoll parts speed up equally. With the
    // default force of 10, each body gains 10 units per second on each of the five steps, 50 in
    // total before drag and collisions.
    for (const Ref<Rigidbody>& body : enemy->GetRagdollRigidbodies())
        if (body) body->AddForce(push, ForceMode::VelocityChange);
}

void CannonHuman::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("enemy", enemy);
    v("forward", forward);
    v("explosion", explosion);
    v("force", force);
}

void RespawnOnHandTouch::Start() {
    Spawn();
}

// Each knock has its own timer. With waits of 0.01 and 0.8 and a frame of 0.02 s, they become
// -0.01 and 0.78: one copy is spawned and 0.78 stays queued. Due entries are counted before they
// are erased, since the erase would lose the number.
void RespawnOnHandTouch::Update() {
    for (float& wait : pending_) wait -= Time::DeltaTime();
    const auto due = std::count_if(pending_.begin(), pending_.end(), [](float w) { return w <= 0; });
    std::erase_if(pending_, [](float w) { return w <= 0; });
    for (int i = 0; i < due; ++i) Spawn();
}

void RespawnOnHandTouch::Spawn() {
    if (!original) return;
    Node* copy = Instantiate(*original, node());
    if (!copy) return;
    copy->SetPositionAndRotation(original->Position(), original->Rotation());
    // The copy is activated explicitly, so the original itself can stay inactive as a hidden
    // pattern.
    copy->SetActive(true);
    Ref<RespawnOnHandTouch> self = this;
    copy->AddComponent<RigidbodyEvent>()->onCollisionEnter = [self](const Collision& collision) {
        // The collision only queues a delay; Update does the spawning later, outside the physics
        // callback.
        if (self && IsHand(collision.node.Get())) self->pending_.push_back(kRespawnDelay);
    };
}

void RespawnOnHandTouch::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("original", original);
}
