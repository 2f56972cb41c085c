/*
 * Props that push physics bodies about: some strike once at the moment of contact, others apply a
 * force on every physics step. Collision and trigger callbacks either act at once, as the
 * trampoline and racket do, or remember a body that FixedUpdate then pushes, as the moving floor
 * and the gravity ball do. Props such as the pushed cars start from a call that sets a flag which
 * nothing here clears, so the push goes on from then. The hover field instead works through the
 * body set of its ForceField base, and the pull range passes bodies on to a black hole origin.
 * References set in the scene are checked before use, so a prop with a missing one does nothing
 * with it.
 */
#include "game/levelscripts/hazard_force_props.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/fields.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/tween/sequence.h"
#include "game/enemies/enemy.h"

void Trampoline::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("reflectTarget", reflectTarget);
    v("reflectDuration", reflectDuration);
    v("forceAdjustment", forceAdjustment);
    v("addTorqueDirectionAndForce", addTorqueDirectionAndForce);
}

// Solves delta = v * t + 0.5 * g * t² for v, with gravity acting on Y alone and given as a signed
// value, negative for downwards. For a delta of (4, 2, 0), a duration of 2 and gravity -10, the
// result is X = 4 / 2 = 2 and Y = (2 + 20) / 2 = 11; after 2 seconds the body has risen 22 - 20 =
// 2. The duration must not be zero.
Vec3 Trampoline::BallisticVelocity(Vec3 from, Vec3 to, float duration, float gravity) {
    const Vec3 delta = to - from;
    const Vec3 horizontal(delta.x, 0, delta.z);
    return horizontal / duration + Vec3(0, (delta.y - 0.5f * gravity * duration * duration) / duration, 0);
}

void Trampoline::OnCollisionEnter(const Collision& collision) {
    Rigidbody* body = collision.rigidbody;
    if (!body) return;
    // The launched body touches the pad again as it leaves: that contact is not a new landing.
    if (ignoreNext_) {
        ignoreNext_ = false;
        return;
    }
    // A duration of zero would divide by zero in BallisticVelocity.
    if (!reflectTarget || reflectDuration <= 0) return;
    float mass = 0;
    // Old motion is cleared from all the parts so that it can't add to the computed launch
    // velocity. Their masses are summed because the whole impulse goes into the one body that was
    // hit: parts of 2 and 3 with a velocity of 4 need 5 * 4 = 20 to carry the linked set along.
    for (Rigidbody* part : body->node()->GetComponentsInChildren<Rigidbody>()) {
        part->SetVelocity(Vec3(0.0f));
        part->SetAngularVelocity(Vec3(0.0f));
        mass += part->Mass();
    }
    const Vec3 velocity =
        BallisticVelocity(body->Position(), reflectTarget->Position(), reflectDuration, Physics::Gravity().y);
    body->AddForce(mass * velocity * forceAdjustment, ForceMode::Impulse);
    body->AddTorque(addTorqueDirectionAndForce, ForceMode::Impulse);
    // Set only after a real launch, so a contact that returned early doesn't cause the next
    // landing to be skipped.
    ignoreNext_ = true;
}

void FloorMove::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("IsOn", IsOn);
    v("TargetDriveSpeed", TargetDriveSpeed);
    v("forcePower", forcePower);
    v("DriveDirection", DriveDirection);
}

// FixedUpdate needs a unit direction, so that the dot product is a speed and `forcePower` is the
// true acceleration. A zero vector is left alone because normalizing it would give NaN. A
// direction assigned after Start has to be of unit length already.
void FloorMove::Start() {
    if (glm::length(DriveDirection) > 0) DriveDirection = glm::normalize(DriveDirection);
}

// Each body is listed once, even if several of its colliders touch the floor; a second entry would
// double its push in FixedUpdate.
void FloorMove::OnCollisionEnter(const Collision& collision) {
    Rigidbody* body = collision.rigidbody;
    if (!body || std::any_of(bodies_.begin(), bodies_.end(), [body](auto& b) { return b.Get() == body; }))
        return;
    bodies_.emplace_back(body);
}

void FloorMove::OnCollisionExit(const Collision& collision) {
    Rigidbody* body = collision.rigidbody;
    std::erase_if(bodies_, [body](auto& b) { return b.Get() == body; });
}

void FloorMove::FixedUpdate() {
    CurrentSpeed = IsOn ? TargetDriveSpeed : 0;
    // Bodies destroyed while on the floor may never report an exit, so their empty references go
    // before the loop dereferences them.
    std::erase_if(bodies_, [](auto& b) { return !b; });
    // Only the speed along the drive direction counts, so sideways motion doesn't hold back the
    // push. With a target of 3, a body doing 2 along the belt is pushed and one doing 3.5 is left
    // to slow down by itself.
    for (auto& body : bodies_)
        if (glm::dot(body->Velocity(), DriveDirection) < std::abs(TargetDriveSpeed))
            body->AddForce(DriveDirection * forcePower, ForceMode::Acceleration);
}

void SpringPad::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("power", power);
}

void SpringPad::OnCollisionEnter(const Collision& collision) {
    // An impulse is divided by mass: 100 gives a body of mass 50 an extra 2 of upward speed, on
    // top of what it had.
    if (collision.rigidbody) collision.rigidbody->AddForce(Vec3(0, power, 0), ForceMode::Impulse);
}

void UpdraftFountain::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("power", power);
}

void UpdraftFountain::OnTriggerStay(Collider& other) {
    // Acceleration mode ignores mass, so light and heavy bodies rise alike for as long as they
    // stay inside.
    if (Rigidbody* body = other.AttachedRigidbody())
        body->AddForce(Vec3(0, power, 0), ForceMode::Acceleration);
}

void Launcher::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("startLaunch", startLaunch);
    v("initialLaunchPower", initialLaunchPower);
}

// Fetched in Awake so that it is ready for the launch in Start. Without a Rigidbody the launch
// methods do nothing.
void Launcher::Awake() {
    body_ = GetComponent<Rigidbody>();
}

void Launcher::Start() {
    if (startLaunch) Launch(initialLaunchPower);
}

void Launcher::Launch(float power) {
    if (body_) body_->AddForce(node()->Forward() * power, ForceMode::Impulse);
}

void Launcher::LaunchUp(float power) {
    if (body_) body_->AddForce(Vec3(0, power, 0), ForceMode::Impulse);
}

// Acts for a single physics step per call, so steady thrust needs a call on every step.
void Launcher::LaunchWithAcceleration(float acceleration) {
    if (body_) body_->AddForce(node()->Forward() * acceleration, ForceMode::Acceleration);
}

void Launcher::SetSpeed(float speed) {
    if (!body_) return;
    const Vec3 velocity = body_->Velocity();
    // A body at rest has no direction to keep, so it stays at rest whatever speed is asked for. A
    // negative speed turns it round.
    if (glm::length(velocity) > 0) body_->SetVelocity(glm::normalize(velocity) * speed);
}

void ContinuousRotation::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("rotationSpeed", rotationSpeed);
}

void ContinuousRotation::Start() {
    // The torque is added on every step and the spin keeps building up, so this cap, along with
    // any damping, decides how fast it ends up.
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetMaxAngularVelocity(100);
}

void ContinuousRotation::FixedUpdate() {
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->AddTorque(rotationSpeed);
}

void InitialAngularVelocity::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("initialAngularVelocity", initialAngularVelocity);
    v("stopIfCollisionEnter", stopIfCollisionEnter);
}

void InitialAngularVelocity::Start() {
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetAngularVelocity(initialAngularVelocity);
}

// Clears the spin only; the body keeps its linear velocity.
void InitialAngularVelocity::OnCollisionEnter(const Collision&) {
    if (!stopIfCollisionEnter) return;
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetAngularVelocity(Vec3(0.0f));
}

void AddForceOnCollision::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("collisionType", collisionType);
    v("collisionEventType", collisionEventType);
    v("ignoreTagList", ignoreTagList);
    v("targetTagList", targetTagList);
    v("directionAndForce", directionAndForce);
    v("forceMode", forceMode);
}

void AddForceOnCollision::OnCollisionEnter(const Collision& collision) {
    if (collisionType != CollisionType::Collision || collisionEventType != CollisionEventType::Enter) return;
    if (!collision.rigidbody || !collision.node) return;
    const std::string& tag = collision.node->Tag();
    auto listed = [&tag](const std::vector<std::string>& list) {
        return std::find(list.begin(), list.end(), tag) != list.end();
    };
    // The ignore list wins over the target list: a tag in both is not pushed. An empty target list
    // lets through each tag that isn't ignored.
    if (listed(ignoreTagList)) return;
    if (!targetTagList.empty() && !listed(targetTagList)) return;
    collision.rigidbody->AddForce(directionAndForce, forceMode);
}

void HoverRotator::Fields(FieldVisitor& v) {
    ForceField::Fields(v);
    v("angularVelocity", angularVelocity);
    v("velocityUpYTargetSpeed", velocityUpYTargetSpeed);
    v("velocityDownYTargetSpeed", velocityDownYTargetSpeed);
    v("isStopImmediately", isStopImmediately);
    v("addForceDirection", addForceDirection);
    v("addForce", addForce);
    v("isRelative", isRelative);
    v("isPullToCenter", isPullToCenter);
    v("pullForce", pullForce);
}

// Switches each body's push with hysteresis: off above the upper speed, on below the lower one,
// unchanged in between. With limits 1 and -1, a body rising at 1.2 loses its push, stays without
// it while slowing through 0.5 and falling at -0.9, and gets it back at -1.1. A body not yet in
// `resting_` starts out pushed.
void HoverRotator::Implementation() {
    const Vec3 push =
        glm::length(addForceDirection) > 0 ? glm::normalize(addForceDirection) * addForce : Vec3(0.0f);
    std::erase_if(resting_, [](auto& r) { return !r; });
    for (auto& body : influencedRigidbodySet) {
        if (!body) continue;
        body->SetAngularVelocity(angularVelocity);
        const float vy = body->Velocity().y;
        auto rest = std::find_if(resting_.begin(), resting_.end(),
                                 [&body](auto& r) { return r.Get() == body.Get(); });
        const bool wasPushing = rest == resting_.end();
        bool pushing = wasPushing;
        if (vy > velocityUpYTargetSpeed)
            pushing = false;
        else if (vy < velocityDownYTargetSpeed)
            pushing = true;
        if (pushing != wasPushing) {
            // Switching to pushing means the body was resting, so `rest` points at a real entry
            // here and is valid to erase.
            if (pushing)
                resting_.erase(rest);
            else
                resting_.emplace_back(body.Get());
            if (isStopImmediately) body->SetVelocity(Vec3(0.0f));
        }
        if (pushing) {
            if (isRelative)
                body->AddRelativeForce(push, ForceMode::Acceleration);
            else
                body->AddForce(push, ForceMode::Acceleration);
        }
        if (isPullToCenter) {
            // Horizontal speed is dropped on each pass so that the body can't build up an orbit or
            // swing past the axis; vertical speed is kept for the hover. The pull grows with
            // horizontal offset: 2 units out with a `pullForce` of 1 gives an acceleration of 2.
            body->SetVelocity(Vec3(0, body->Velocity().y, 0));
            Vec3 toCentre = node()->Position() - body->Position();
            toCentre.y = 0;
            body->AddForce(toCentre * pullForce, ForceMode::Acceleration);
        }
    }
}

void CraneBall::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("force", force);
}

void CraneBall::OnCollisionEnter(const Collision& collision) {
    Rigidbody* other = collision.rigidbody;
    if (!other) return;
    const Vec3 away = other->Position() - node()->Position();
    // With coinciding centres there is no direction to push in, and normalizing would give NaN.
    if (glm::length(away) < 1e-5f) return;
    Rigidbody* own = GetComponent<Rigidbody>();
    // The hit scales with the ball's own speed: a force of 10 at speed 3 gives 30, and a ball that
    // is still or has no Rigidbody gives none.
    const float speed = own ? glm::length(own->Velocity()) : 0.0f;
    other->AddRelativeForce(glm::normalize(away) * force * speed);
}

void TennisRacket::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("force", force);
}

// Rewrites the local pose every frame after the updates, so the bat stays fixed to its parent even
// if something moved it during the frame.
void TennisRacket::LateUpdate() {
    node()->SetLocalPose(Vec3(0, 0.461f, 0), glm::identity<Quat>());
}

void TennisRacket::OnCollisionEnter(const Collision& collision) {
    Rigidbody* other = collision.rigidbody;
    if (!other || glm::length(other->Velocity()) < 1e-5f) return;
    // Takes `force` off the speed along the line of travel, whatever the mass. With 10, a body
    // coming in at 6 goes back at 4, while one at 15 only slows to 5. A body at rest was skipped
    // above, having no direction to reverse.
    other->AddForce(-glm::normalize(other->Velocity()) * force, ForceMode::VelocityChange);
}

void Pipe::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("duration", duration);
    v("power", power);
    v("targetRigidbody", targetRigidbody);
    v("audioSource", audioSource);
}

void Pipe::Start() {
    StartRoutine(CoPuff());
}

Routine Pipe::CoPuff() {
    while (true) {
        // The wait comes first, so the first puff is one `duration` after Start. Target and sound
        // are checked each round, and either can be absent.
        co_yield WaitSeconds{duration};
        if (targetRigidbody) targetRigidbody->AddForce(Vec3(0, power, 0), ForceMode::Impulse);
        if (audioSource) audioSource->Play();
    }
}

void BeltConveyor::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("positions", positions);
    v("speed", speed);
}

void BeltConveyor::FixedUpdate() {
    if (moveIndex_ >= positions.size()) return;
    // An empty slot is skipped at the cost of one physics step without movement.
    if (!positions[moveIndex_]) {
        ++moveIndex_;
        return;
    }
    const Vec3 here = node()->Position();
    Vec3 goal = positions[moveIndex_]->Position();
    // Waypoints steer only Y and Z; their own X is ignored.
    goal.x = here.x;
    const Vec3 delta = goal - here;
    const float step = speed * Time::FixedDeltaTime();
    const float distance = glm::length(delta);
    // Snapping to the goal within one step prevents overshoot and also avoids dividing by a zero
    // distance. At speed 50 with a 0.02 second step, a goal 2.5 away is reached in moves of 1, 1
    // and 0.5.
    node()->SetPosition(distance <= step ? goal : here + delta / distance * step);
    if (glm::distance(node()->Position(), goal) < 0.05f) ++moveIndex_;
}

void GimicEvents::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("targetObj", targetObj);
    v("force", force);
}

// The body is looked up once, here. If ObjAddForce runs earlier, its constraints are not applied,
// though the push still begins once the body is known.
void GimicEvents::Start() {
    if (targetObj) body_ = targetObj->GetComponent<Rigidbody>();
}

void GimicEvents::ObjAddForce() {
    Log::Info("hassinn");
    pushing_ = true;
    // Leaves only movement along world X free, so just the X part of `force` can move the target.
    if (body_)
        body_->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezePositionZ |
                              RigidbodyConstraints::FreezeRotation);
}

void GimicEvents::ObjAppear() {
    if (targetObj) targetObj->SetActive(true);
}

void GimicEvents::FixedUpdate() {
    if (pushing_ && body_) body_->AddForce(force);
}

void CarMove::StartCar() {
    started_ = true;
}

void CarMove::FixedUpdate() {
    if (!started_) return;
    // The node's right axis is read afresh each step, so the push turns with the car.
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->AddForce(node()->Right() * 1000.0f);
}

void GravitationManager::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("HomingRigidbody", HomingRigidbody);
    v("TgtTransform", TgtTransform);
    v("Speed", Speed);
    v("Kp", Kp);
    v("Ki", Ki);
    v("Kd", Kd);
    v("MaxForce", MaxForce);
}

void GravitationManager::FixedUpdate() {
    if (!HomingRigidbody || !TgtTransform) return;
    const float step = Time::FixedDeltaTime();
    const Vec3 toTarget = TgtTransform->Position() - HomingRigidbody->Position();
    // On top of the target the wanted velocity is zero, so the controller brakes instead of
    // normalizing a zero vector.
    const Vec3 desired = glm::length(toTarget) > 1e-5f ? glm::normalize(toTarget) * Speed : Vec3(0.0f);
    const Vec3 error = desired - HomingRigidbody->Velocity();
    integral_ += error * step;
    // Starting from rest with `Speed` 5 and only `Kp` = 1, the error is 5 and so is the force.
    // `previousError_` starts at zero, so a non-zero `Kd` gives a jolt on the first step: 1 * 5 /
    // 0.02 = 250, which the clamp below cuts to 50.
    Vec3 pid = Kp * error + Ki * integral_ + Kd * (error - previousError_) / step;
    previousError_ = error;
    const float length = glm::length(pid);
    if (length > MaxForce) pid *= MaxForce / length;
    HomingRigidbody->AddForce(pid);
}

void GravityBall::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("attractionRange", attractionRange);
    v("attractionForce", attractionForce);
}

void GravityBall::OnTriggerEnter(Collider& other) {
    Log::Info("nanikairu");
    const std::string& name = other.node()->Name();
    // A substring match, so copies with something added before or after the name still count.
    if (name.find("BallRunBall_play") == std::string::npos) return;
    Log::Info("吸引");
    if (Rigidbody* body = other.AttachedRigidbody()) {
        target_ = body;
        Log::Info("Target set: " + name);
    } else {
        Log::Error("Target " + name + " does not have a Rigidbody!");
    }
}

// There is no exit handler: the target is kept and the distance check alone decides, so the pull
// resumes if the ball comes back into range. Its strength is the same at any distance within
// range, and it stops at the very centre, where there is no direction.
void GravityBall::FixedUpdate() {
    if (!target_) return;
    const Vec3 toCentre = node()->Position() - target_->Position();
    const float distance = glm::length(toCentre);
    if (distance > attractionRange || distance < 1e-5f) return;
    target_->AddForce(toCentre / distance * attractionForce, ForceMode::Acceleration);
}

void CarAccident::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("goal", goal);
    v("duration", duration);
    v("ease", ease);
    v("effectPrefab", effectPrefab);
    v("force", force);
}

void CarAccident::Start() {
    if (!goal) return;
    Sequence drive = Sequence::Create();
    // Only Z is animated, so the goal's X and Y have no effect.
    drive.Append(Tween::MoveZ(node(), goal->Position().z, duration).SetEase(ease));
    drive.InsertCallback(1.5f, [] { Log::Info(""); });
    drive.SetLoops(-1);
    drive_ = drive;
}

void CarAccident::OnCollisionEnter(const Collision& collision) {
    if (!collision.node) return;
    if (effectPrefab) {
        // Parented beside the car rather than under it, so the effect stays at the spot of the hit
        // while the car drives on. It also appears for things without a Rigidbody.
        if (Node* effect = effectPrefab->Instantiate(world(), node()->Parent()))
            effect->SetPosition(collision.node->Position());
    }
    Rigidbody* other = collision.rigidbody;
    if (other && glm::length(other->Velocity()) > 1e-5f)
        other->AddForce(-glm::normalize(other->Velocity()) * force, ForceMode::VelocityChange);
}

void BlackHoleReceiver::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("root", root);
}

void BlackHoleOrigin::Awake() {
    col = node()->GetComponent<SphereCollider>();
    // The distance between the two sphere surfaces when they share a centre: radii of 10 and 2
    // give 8. If either sphere is missing, `maxDist` keeps the value it had.
    if (col && range) maxDist = range->Radius() - col->Radius();
}

void BlackHoleOrigin::OnTouch(Collider& other) {
    BlackHoleReceiver* receiver = other.node()->GetComponent<BlackHoleReceiver>();
    if (!receiver) return;
    const int layer = other.node()->Layer();
    // Only an enemy that is held or already a ragdoll goes through SetDead; on other layers it is
    // just switched off with its root. The call comes before the root is deactivated, while the
    // enemy is still active.
    if (layer == Layers::Grabbed || layer == Layers::DeadRagDoll) {
        if (Enemy* enemy = other.node()->GetComponentInParent<Enemy>()) enemy->SetDead(false);
    }
    if (receiver->root) receiver->root->SetActive(false);
}

void PullRange::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("origin", origin);
}

void PullRange::OnTriggerEnter(Collider& other) {
    Log::Info("BlackHoleRange: OnTriggerEnter");
    if (Rigidbody* body = other.AttachedRigidbody(); body && origin) origin->AddRigidbodyToList(body);
}

void PullRange::OnTriggerExit(Collider& other) {
    Log::Info("BlackHoleRange: OnTriggerEnter");
    if (Rigidbody* body = other.AttachedRigidbody(); body && origin) origin->AddRigidbodyToList(body);
}
