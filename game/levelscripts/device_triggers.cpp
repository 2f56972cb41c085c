/*
 * Answers contacts and trigger entries by acting on the nodes and bodies named in the fields.
 * Several callbacks first filter what touched them, by tag, layer, component or impact speed.
 * References are tested before use, so a device with an unset field does less or nothing. Break
 * and Car latch a flag to act once, while the portals, the train and the balloon answer each new
 * contact. PulleyController and Car also move things in FixedUpdate, so their motion goes with the
 * physics step.
 */
#include "game/levelscripts/device_triggers.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/fields.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/fracture/fracture.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/enemy.h"
#include "game/gimmicks/explosive.h"
#include "game/gimmicks/gimic.h"
#include "game/player/hand.h"

// Searches up through the parents, so a collider on a child of the hand counts as the hand too. A
// null node gives false.
bool IsHand(const Node* node) {
    return node && node->GetComponentInParent<Hand>();
}

// Tries the collider's own node first and then the node of its rigidbody, so an explosive with
// colliders on child nodes is found as well. Explosion() is called again for as long as the
// overlap is reported.
void FireTrigger1::OnTriggerStay(Collider& other) {
    Explosive* explosive = other.node()->GetComponent<Explosive>();
    if (!explosive)
        if (Rigidbody* body = other.AttachedRigidbody()) explosive = body->node()->GetComponent<Explosive>();
    if (explosive) explosive->Explosion();
}

void Break::OnCollisionEnter(const Collision& collision) {
    if (broken_ || !collision.node || !collision.node->CompareTag("Player")) return;
    // Latches only when Shatter returns more than 0, so a hit that yields nothing leaves the node
    // able to break on the next one.
    broken_ = Fracture::Shatter(*node()) > 0;
}

void TicTacToe::OnTriggerEnter(Collider& other) {
    if (other.node()->Layer() != Layers::NameToLayer("Player")) return;
    if (circleObj) circleObj->SetActive(true);
    if (lineObj) lineObj->SetActive(true);
    // Raised for each entering collider on the Player layer; no flag limits it to one, so
    // listeners must bear repeats.
    win.Invoke(other);
}

void TicTacToe::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("circleObj", circleObj);
    v("lineObj", lineObj);
    v("win", win);
}

void UnkinematicTrigger::OnTriggerEnter(Collider& other) {
    if (!IsHand(other.node())) return;
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetIsKinematic(false);
}

void Clock::OnCollisionEnter(const Collision& collision) {
    // The comparison is strict: with deadPower 5, a hit at exactly 5 is ignored and one at 5.1
    // goes on to the next test.
    if (glm::length(collision.relativeVelocity) <= deadPower) return;
    if (collision.node && collision.node->Layer() == Layers::NoKill) return;
    if (AudioSource* sound = GetComponent<AudioSource>()) sound->Stop();
}

void Clock::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("deadPower", deadPower);
}

void Fountain::OnTriggerEnter(Collider& other) {
    if (!particle.Get()) return;
    if (Node* splash = particle.Get()->Instantiate(world(), node())) {
        // The splash is a child of the fountain, yet it appears where the other node is and
        // unrotated, however the fountain is tilted.
        splash->SetPositionAndRotation(other.node()->Position(), Quat(1, 0, 0, 0));
    }
}

void Fountain::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("particle", particle);
}

void TriggerTrain::OnCollisionEnter(const Collision& collision) {
    // The speed test also protects the division below from zero and from a negative duration.
    if (!train || !collision.node || collision.node->Layer() != Layers::DeadRagDoll || speed <= 0) return;
    // The running tween is stopped first so that two never drive x together. The duration is then
    // worked out from where the train is now, which keeps the speed constant: from x = -10 at
    // speed 30, 60 units take 2 seconds.
    tween_.Kill();
    const float distance = std::abs(kEndX - train->Position().x);
    tween_ = Tween::MoveX(train.Get(), kEndX, distance / speed).SetEase(Ease::Linear);
}

void TriggerTrain::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("train", train);
    v("speed", speed);
}

void PortalA::OnTriggerEnter(Collider& other) {
    Rigidbody* body = other.AttachedRigidbody();
    // Bodies sitting on either portal node are left out, so the portals do not teleport
    // themselves.
    if (!body || !exitPortal || body->node() == node() || body->node() == exitPortal.Get()) return;
    // Only the magnitude survives: a body arriving with velocity (0, -6, 8) leaves at speed 10
    // along the exit's forward axis.
    const float speed = glm::length(body->Velocity());
    body->node()->SetPositionAndRotation(exitPortal->Position(), exitPortal->Rotation());
    // Node and body are both moved, so neither keeps the pose from before the jump.
    body->SetPosition(exitPortal->Position());
    body->SetRotation(exitPortal->Rotation());
    body->SetVelocity(exitPortal->Forward() * speed);
}

void PortalA::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("exitPortal", exitPortal);
}

void EnemyPortal::OnTriggerEnter(Collider& other) {
    Rigidbody* body = other.AttachedRigidbody();
    if (!body || !enemyRigidbody || !exitPortal || !other.node()->GetComponentInParent<Enemy>()) return;
    if (body->node() == node() || body->node() == exitPortal.Get()) return;
    Log::Info("TeleportStart");
    // The entering enemy only gives the signal: what moves is the body set in enemyRigidbody.
    // Unlike PortalA, its rotation is kept and its velocity dropped.
    enemyRigidbody->node()->SetPosition(exitPortal->Position());
    enemyRigidbody->SetPosition(exitPortal->Position());
    enemyRigidbody->SetVelocity(Vec3(0));
}

void EnemyPortal::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("enemyRigidbody", enemyRigidbody);
    v("exitPortal", exitPortal);
}

void BalloonBehavior::Start() {
    for (const Ref<Rigidbody>& body : enemies)
        if (body) body->node()->SetActive(false);
}

void BalloonBehavior::OnCollisionEnter(const Collision&) {
    Log::Info("enemyAppear");
    for (const Ref<Rigidbody>& body : enemies) {
        if (!body) continue;
        // The node was switched off in Start, so it is switched on before its body is pushed.
        // Later contacts add the impulse again.
        body->node()->SetActive(true);
        body->AddForce(power, ForceMode::Impulse);
    }
}

void BalloonBehavior::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("enemies", enemies);
    v("power", power);
}

void PulleyController::FixedUpdate() {
    // No time factor is applied, so the turning rate depends on the physics rate: 1 degree at 50
    // steps a second is 50 degrees a second.
    if (rotationAnchor) rotationAnchor->Rotate(Vec3(0, 0, deltaRotationSpeed));
}

// Hands the body over to the simulation, with gravity. The anchor goes on turning, as FixedUpdate
// does not look at this state.
void PulleyController::OnGimmick() {
    if (rigidbody) {
        rigidbody->SetIsKinematic(false);
        rigidbody->SetUseGravity(true);
    }
    if (fakePhysicalCollider) fakePhysicalCollider->SetActive(true);
}

void PulleyController::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("rotationAnchor", rotationAnchor);
    v("deltaRotationSpeed", deltaRotationSpeed);
    v("rigidbody", rigidbody);
    v("fakePhysicalCollider", fakePhysicalCollider);
}

void Car::Start() {
    start_ = node()->Position();
}

void Car::FixedUpdate() {
    if (wrecked_) return;
    node()->Translate(Vec3(0, 0, speed * Time::FixedDeltaTime()));
    // Only a living rider is carried: a dead one is the ragdoll's to move.
    if (enemy && !enemy->killed && enemy->rigidBody) {
        // The offset is added in world axes and does not turn with the car: (0, 1, 0) stays
        // straight above it even when it tilts.
        const Vec3 seat = node()->Position() + offset;
        enemy->node()->SetPosition(seat);
    }
    // Tests for z falling below the limit, so it serves a car travelling towards negative z. It
    // runs before the fall test, which therefore sees the height of start_ after a wrap.
    if (node()->Position().z < kWrapZ) node()->SetPosition(start_);
    if (node()->Position().y < kFallenY) {
        // Set before the bomb goes off, so further steps of this car return early and cannot set
        // it off twice.
        wrecked_ = true;
        if (bomb) bomb->OnGimic();
        world().Destroy(node());
    }
}

void Car::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("speed", speed);
    v("enemy", enemy);
    v("offset", offset);
    v("bomb", bomb);
}
