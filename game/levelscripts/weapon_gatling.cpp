/*
 * Turns a grabbed throwable into a firing gun. Update polls the throwable's state into `held_`,
 * FixedUpdate turns held time into shots, and LateUpdate moves the gun's node between its stand
 * and the hand's body. These three do nothing until CoWaitForHand has seen a player with a hand.
 * Start records the stand's pose before anything moves the gun; LateUpdate restores parent and
 * scale on release, ReturnToRest the whole pose once the throw has timed out.
 */
#include "game/levelscripts/weapon_gatling.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "game/flow/level.h"
#include "game/flow/main.h"
#include "game/gimmicks/explosive.h"
#include "game/player/grab_point.h"
#include "game/player/hand.h"
#include "game/player/input_manager.h"
#include "game/player/player.h"
#include "game/player/throwable_object.h"

namespace {
// The grip lies along the gun: its own up axis points back along the barrels.
const Vec3 kThrowableRestEuler{-90, 0, 0};
// Layer the gun goes back to on its stand.
constexpr int kRestLayer = 2;

// Zero counts as positive, so a scale multiplied by the result keeps its size: (-2, 0, 3) gives
// (-1, 1, 1).
Vec3 Signs(Vec3 v) {
    return {v.x < 0 ? -1.0f : 1.0f, v.y < 0 ? -1.0f : 1.0f, v.z < 0 ? -1.0f : 1.0f};
}

bool PointerHeld() {
    Main* main = Main::instance.Get();
    return main && main->input && main->input->pointerDown;
}
}  // namespace

void Gatling::Start() {
    restParent_ = node()->Parent();
    restPosition_ = node()->LocalPosition();
    restRotation_ = node()->LocalRotation();
    restScale_ = node()->LocalScale();
    if (throwable) {
        // Kept because Update freezes the body's position while the gun is held; ReturnToRest puts
        // these constraints back.
        if (Rigidbody* body = throwable->GetRigidbody()) restConstraints_ = body->Constraints();
        throwable->node()->SetLocalPose(Vec3(0.0f), Math::Euler(kThrowableRestEuler));
    }
    colliders_.clear();
    for (Collider* c : node()->GetComponentsInChildren<Collider>(true)) colliders_.emplace_back(c);
    player_ = node()->GetComponentInParent<Player>();
    // A gun that does not sit below the player takes the player from its level.
    if (!player_)
        if (Level* level = node()->GetComponentInParent<Level>()) player_ = level->player;
    StartRoutine(CoWaitForHand());
}

Routine Gatling::CoWaitForHand() {
    // The hand may appear after this component starts, so the condition is asked again until both
    // exist.
    co_yield WaitUntil{[this] { return player_ && player_->hand; }};
    ready_ = true;
}

void Gatling::Update() {
    if (!ready_ || !throwable) return;
    const ThrowableState state = throwable->GetThrowableState();
    held_ = state == ThrowableState::Grabbed;
    if (muzzleFlash) muzzleFlash->SetActive(held_);
    if (held_) {
        if (Rigidbody* body = throwable->GetRigidbody())
            body->SetConstraints(RigidbodyConstraints::FreezePosition);
        // A turn about the barrels' own Y axis: at factor 2 and a frame of 1/60 s it is 12
        // degrees.
        if (muzzle) muzzle->Rotate(Vec3(0, 360.0f * muzzleSpeedFactor * Time::DeltaTime(), 0));
    }
    // With a limit of 15 and 17 cases the two oldest go. A case destroyed elsewhere is dropped
    // once it reaches the front, even below the limit; a negative limit counts as 0.
    while (!cases_.empty() &&
           (!cases_.front() || cases_.size() > static_cast<size_t>(std::max(emptyBulletCount, 0)))) {
        if (cases_.front()) world().Destroy(cases_.front().Get());
        cases_.pop_front();
    }
    // Only unbroken time in the Thrown state counts: catching the gun again before
    // `thrownResetTime` starts the wait over.
    if (state == ThrowableState::Thrown) {
        sinceThrow_ += Time::DeltaTime();
        if (sinceThrow_ >= thrownResetTime) ReturnToRest();
    } else {
        sinceThrow_ = 0;
    }
}

// Shots are timed in physics steps. The timer stands at zero while the gun is not held, so the
// first shot comes one full interval after the grab.
void Gatling::FixedUpdate() {
    if (!ready_ || !held_) {
        sinceShot_ = 0;
        return;
    }
    sinceShot_ += Time::FixedDeltaTime();
    // A little slack, so that five steps of 0.02 s make one 0.1 s interval despite rounding.
    if (sinceShot_ + 1e-4f < shootInterval) return;
    // What is left over is dropped, so an interval is rounded up to whole steps: 0.05 s with 0.02
    // s steps fires every third step, 0.06 s apart.
    sinceShot_ = 0;
    Shoot();
}

void Gatling::Shoot() {
    // Bullets and cases hang under the player, not the gun, whose node turns with the hand and
    // would swing them along.
    Node* under = player_ ? player_->node() : node()->Parent();
    if (bulletPrefab && bulletSpawnPoint) {
        if (Node* bullet = bulletPrefab->Instantiate(world(), under)) {
            // The bullet takes the barrels' rotation, spin included, but its push below follows
            // the spawn point's forward axis.
            bullet->SetPositionAndRotation(bulletSpawnPoint->Position(),
                                           muzzle ? muzzle->Rotation() : bulletSpawnPoint->Rotation());
            if (Rigidbody* body = bullet->GetComponent<Rigidbody>())
                body->AddForce(bulletSpawnPoint->Forward() * shootSpeed);
        }
    }
    if (emptyBulletPrefab && emptyBulletSpawnPoint) {
        if (Node* shell = emptyBulletPrefab->Instantiate(world(), under)) {
            const Vec3 from = emptyBulletSpawnPoint->Position();
            shell->SetPositionAndRotation(from, emptyBulletSpawnPoint->Rotation());
            if (Rigidbody* body = shell->GetComponent<Rigidbody>()) {
                // The vector is not normalised, so the force grows with the distance: 0.5 away at
                // speed 10 gives 5. Without a direction point it is zero and the case just drops.
                const Vec3 towards = emptyBulletDirectionPoint ? emptyBulletDirectionPoint->Position() : from;
                body->AddForce((towards - from) * emptyBulletSpeed);
            }
            cases_.emplace_back(shell);
        }
    }
}

// Needs `throwable`, which Update has checked.
void Gatling::ReturnToRest() {
    sinceThrow_ = 0;
    throwable->KillVelocity();
    throwable->ResetObject();
    throwable->ChangeThrowableLayer(kRestLayer);
    // The parent comes first, since the pose and scale set next are local to it.
    if (node()->Parent() != restParent_.Get()) node()->SetParent(restParent_.Get());
    node()->SetLocalPose(restPosition_, restRotation_);
    node()->SetLocalScale(restScale_);
    throwable->node()->SetLocalPose(Vec3(0.0f), Math::Euler(kThrowableRestEuler));
    if (Rigidbody* body = throwable->GetRigidbody()) {
        body->SetConstraints(restConstraints_);
        // The body keeps a pose of its own, so it is copied from the node once both local poses
        // are in place.
        body->SetPosition(throwable->node()->Position());
        body->SetRotation(throwable->node()->Rotation());
    }
}

void Gatling::SetCollidersEnabled(bool enabled) {
    for (const Ref<Collider>& c : colliders_)
        if (c) c->SetEnabled(enabled);
}

void Gatling::LateUpdate() {
    // The player may change hands: always the current one.
    Hand* hand = ready_ && player_ ? player_->hand.Get() : nullptr;
    if (!hand || !hand->rigidbody) return;
    Node* handBody = hand->rigidbody->node();
    if (!held_) {
        // Runs once, on the first frame after the hold ends. Position and rotation are left to
        // ReturnToRest, so the gun can fly meanwhile.
        if (inHand_) {
            inHand_ = false;
            SetCollidersEnabled(true);
            node()->SetParent(restParent_.Get());
            node()->SetLocalScale(restScale_);
        }
        return;
    }
    // Runs once per hold; the colliders then stay off until the release branch above.
    if (!inHand_) {
        inHand_ = true;
        SetCollidersEnabled(false);
        node()->SetParent(handBody);
    }
    // The hand's body is what aims; the gun follows through its identity local rotation.
    if (PointerHeld() && player_ && player_->Target())
        handBody->LookAt(player_->Target()->Position(), player_->node()->Up());
    node()->SetLocalRotation(Math::Identity());
    // The hand's body is mirrored (negative scale) to show its model the right way round; the gun
    // undoes that so that it is not drawn facing back.
    node()->SetLocalScale(restScale_ * Signs(handBody->LocalScale()));
    // The gun is carried whole, as it lies on its stand, with the point the hand took in the palm.
    throwable->node()->SetLocalPose(Vec3(0.0f), Math::Euler(kThrowableRestEuler));
    // Comes last, because the rotation and scale set above move the grab point. A point 0.3 in
    // front of the hand shifts the gun back by 0.3.
    if (GrabPoint* point = hand->grabPoint.Get())
        node()->SetPosition(node()->Position() + handBody->Position() - point->node()->Position());
}

void Gatling::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("throwable", throwable);
    v("muzzle", muzzle);
    v("muzzleFlash", muzzleFlash);
    v("bulletPrefab", bulletPrefab);
    v("bulletSpawnPoint", bulletSpawnPoint);
    v("emptyBulletPrefab", emptyBulletPrefab);
    v("emptyBulletSpawnPoint", emptyBulletSpawnPoint);
    v("emptyBulletDirectionPoint", emptyBulletDirectionPoint);
    v("muzzleSpeedFactor", muzzleSpeedFactor);
    v("shootInterval", shootInterval);
    v("shootSpeed", shootSpeed);
    v("emptyBulletSpeed", emptyBulletSpeed);
    v("emptyBulletCount", emptyBulletCount);
    v("thrownResetTime", thrownResetTime);
}

void GatlingBullet::Start() {
    // Limits the life of a bullet that hits nothing; a hit destroys the node sooner.
    world().Destroy(node(), destroyTime);
}

void GatlingBullet::OnCollisionEnter(const Collision&) {
    // One bullet can report several collisions; only the first sets off the explosion and effect.
    if (hit_) return;
    hit_ = true;
    if (explosive) explosive->Explosion();
    // The effect goes under the bullet's parent, as anything under the bullet would vanish with
    // it.
    if (hitEffect)
        if (Node* effect = hitEffect->Instantiate(world(), node()->Parent()))
            effect->SetPosition(node()->Position());
    world().Destroy(node());
}

void GatlingBullet::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("destroyTime", destroyTime);
    v("explosive", explosive);
    v("hitEffect", hitEffect);
}
