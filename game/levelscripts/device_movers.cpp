/*
 * Moves stage devices on three kinds of clock: endless tweens begun in Start, fixed turns per
 * rendered frame, and physics steps. The components do not depend on one another. The conveyor
 * gathers bodies from collision events and pushes them in FixedUpdate, while the hopping enemy
 * alternates between a timer and a landing flag.
 */
#include "game/levelscripts/device_movers.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/enemy.h"

namespace {
constexpr float kOrbitRadius = 2;
constexpr float kOrbitPeriod = 6;
}  // namespace

void ClockHandSpinner::Start() {
    if (!longHand) return;
    tween_ = Tween::LocalRotate(longHand.Get(), rotation, duration, RotateMode::LocalAxisAdd)
                 .SetEase(ease)
                 .SetLoops(-1, LoopType::Restart);
}

void ClockHandSpinner::OnDestroy() {
    tween_.Kill();
}

void ClockHandSpinner::Kill() {
    tween_.Kill();
    world().Destroy(this);
}

void ClockHandSpinner::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("longHand", longHand);
    v("rotation", rotation);
    v("duration", duration);
    v("ease", ease);
}

void UFO::Start() {
    if (!lowerBody) return;
    tween_ = Tween::LocalRotate(lowerBody.Get(), Vec3(0, 360, 0), rotateSpeed, RotateMode::LocalAxisAdd)
                 .SetEase(Ease::Linear)
                 .SetLoops(-1, LoopType::Restart);
}

void UFO::OnDestroy() {
    tween_.Kill();
}

void UFO::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("lowerBody", lowerBody);
    v("rotateSpeed", rotateSpeed);
}

void Carousel::Update() {
    if (carousel) carousel->Rotate(Vec3(0, -speed, 0));
}

void Carousel::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("carousel", carousel);
    v("speed", speed);
}

void OrbitingEnemy::Start() {
    // Pairs each collider of one list with each of the other, so 2 and 3 entries make 6 calls;
    // empty slots are skipped.
    for (const Ref<Collider>& a : ignoreA)
        for (const Ref<Collider>& b : ignoreB)
            if (a && b) Physics::IgnoreCollision(a.Get(), b.Get());
    // The offset is in seconds of orbit: 1.5 of the 6 puts the enemy 90 degrees ahead.
    t_ = timeOffset;
}

void OrbitingEnemy::FixedUpdate() {
    // The clock runs on even with no living enemy; wrapping it at one period keeps the float small
    // and precise.
    t_ = std::fmod(t_ + Time::FixedDeltaTime(), kOrbitPeriod);
    if (!enemy || enemy->killed) return;
    const float a = glm::radians(t_ * 360.0f / kOrbitPeriod);
    Node* body = enemy->node();
    // Height is left as it is. The facing is the tangent of the circle: at angle 0 the enemy
    // stands at x = 2 and looks along +z.
    body->SetPositionAndRotation(
        Vec3(kOrbitRadius * std::cos(a), body->Position().y, kOrbitRadius * std::sin(a)),
        Math::LookRotation(Vec3(-kOrbitRadius * std::sin(a), 0, kOrbitRadius * std::cos(a))));
}

void OrbitingEnemy::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("enemy", enemy);
    v("ignoreA", ignoreA);
    v("ignoreB", ignoreB);
    v("timeOffset", timeOffset);
}

Vec3 Conveyor::Direction() const {
    static constexpr std::array<Vec3, 6> kAxes{Vec3(0, 1, 0), Vec3(0, -1, 0), Vec3(-1, 0, 0),
                                               Vec3(1, 0, 0), Vec3(0, 0, 1),  Vec3(0, 0, -1)};
    // An index out of range falls on the nearest end: -3 gives up, 9 gives back.
    return kAxes[static_cast<size_t>(std::clamp(direction, 0, 5))];
}

void Conveyor::OnCollisionEnter(const Collision& collision) {
    if (!collision.rigidbody) return;
    // Listed once only, or a second contact of the same body would double its push.
    if (std::find(bodies_.begin(), bodies_.end(), collision.rigidbody) == bodies_.end())
        bodies_.push_back(collision.rigidbody);
}

void Conveyor::OnCollisionExit(const Collision& collision) {
    std::erase(bodies_, collision.rigidbody);
}

void Conveyor::FixedUpdate() {
    // Done even while the belt is off; the loop below uses each body without a null check.
    std::erase_if(bodies_, [](const Ref<Rigidbody>& body) { return !body; });
    if (!IsOn) return;
    const Vec3 drive = Direction();
    // Only speed along the belt counts, not sideways drift. A negative target does not reverse the
    // belt, since just its size is compared; `direction` alone sets the way.
    for (const Ref<Rigidbody>& body : bodies_)
        if (glm::dot(body->Velocity(), drive) < std::abs(TargetDriveSpeed))
            body->AddForce(drive * forcePower, ForceMode::Acceleration);
}

void Conveyor::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("direction", direction);
    v("TargetDriveSpeed", TargetDriveSpeed);
    v("forcePower", forcePower);
    v("IsOn", IsOn);
}

void HoleGroundJumpingEnemy::Update() {
    // The timer stands still in the air, so the interval counts from landing.
    if (inAir_) return;
    wait_ += Time::DeltaTime();
    if (wait_ < jumpInterval) return;
    wait_ = 0;
    if (Rigidbody* body = GetComponent<Rigidbody>()) {
        // Replaces the whole velocity, so sideways motion is lost at take-off.
        body->SetVelocity(Vec3(0, jumpPower, 0));
        inAir_ = true;
    }
}

void HoleGroundJumpingEnemy::OnCollisionEnter(const Collision& collision) {
    // Only a node with exactly this name ends the jump; other contacts leave the timer stopped.
    if (collision.node && collision.node->Name() == "Ground") inAir_ = false;
}

void HoleGroundJumpingEnemy::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("jumpInterval", jumpInterval);
    v("jumpPower", jumpPower);
}
