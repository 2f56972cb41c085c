/*
 * Runs two timed sequences: an elevator arrival and a missile flight. A collision with the button
 * calls the elevator, whose routine steps through the lights, raises its event, moves the floor
 * and then opens the doors. The missile follows a path through its waypoints, and the end of that
 * path hides it and sets off the dynamite. Both machines keep their tween handles so that
 * OnDestroy can stop them.
 */
#include "game/levelscripts/puzzle_machines.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "game/levelscripts/puzzle_breakables.h"

namespace {
constexpr int kPathResolution = 10;
constexpr float kLookAhead = 0.05f;
}  // namespace

void Elevator::Light(int index, const AssetRef<Material>& material) {
    // Out-of-range indices are allowed and do nothing; CoCall relies on this for its first step.
    if (index < 0 || index >= static_cast<int>(lights.size()) || !lights[index] || !material) return;
    lights[index]->SetSharedMaterial(material.Shared());
}

void Elevator::Call() {
    if (called_) return;
    called_ = true;
    StartRoutine(CoCall());
}

Routine Elevator::CoCall() {
    // With three lights, 2 comes on, then 1 as 2 goes off, then 0 as 1 goes off. Each step lasts
    // changePeriod, so at 1 s the event follows after 3 s, and light 0 stays on.
    for (int i = static_cast<int>(lights.size()) - 1; i >= 0; --i) {
        Light(i, onMaterial);
        Light(i + 1, offMaterial);
        co_yield WaitSeconds{changePeriod};
    }
    // Raised when the countdown ends, before the floor starts to move.
    onReached.Invoke();
    if (floor && floorTarget) {
        tweens_.push_back(Tween::Move(floor.Get(), floorTarget->Position(), movePeriod));
        // Holds the doors until the floor is in place; without a floor or its target they open at
        // once.
        co_yield WaitSeconds{movePeriod};
    }
    if (leftDoor && leftDoorTarget)
        tweens_.push_back(Tween::Move(leftDoor.Get(), leftDoorTarget->Position(), openPeriod));
    if (rightDoor && rightDoorTarget)
        tweens_.push_back(Tween::Move(rightDoor.Get(), rightDoorTarget->Position(), openPeriod));
}

void Elevator::OnDestroy() {
    for (Tween& t : tweens_) t.Kill();
}

void Elevator::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("lights", lights);
    v("onMaterial", onMaterial);
    v("offMaterial", offMaterial);
    v("changePeriod", changePeriod, FieldRange::AtLeast(0));
    v("onReached", onReached);
    v("floor", floor);
    v("floorTarget", floorTarget);
    v("movePeriod", movePeriod, FieldRange::AtLeast(0));
    v("leftDoor", leftDoor);
    v("leftDoorTarget", leftDoorTarget);
    v("rightDoor", rightDoor);
    v("rightDoorTarget", rightDoorTarget);
    v("openPeriod", openPeriod, FieldRange::AtLeast(0));
}

void ElevatorButton::OnCollisionEnter(const Collision&) {
    // A button with no elevator is not marked as pressed. Several buttons may share one elevator,
    // since Call also accepts just one request.
    if (pressed_ || !elevator) return;
    pressed_ = true;
    elevator->Call();
}

void ElevatorButton::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("elevator", elevator);
}

void MissileSystem::Launch() {
    if (jetEffect) jetEffect->SetActive(true);
    // The jet is already on by now, even if no flight follows. A launch during a flight must not
    // replace the running tween.
    if (!missileRb || flight_.IsActive()) return;
    std::vector<Vec3> points;
    // Positions are read once here, so moving a waypoint later does not bend the flight. Unset
    // waypoints are skipped.
    for (const Ref<Node>& w : waypoints)
        if (w) points.push_back(w->Position());
    if (points.empty()) return;
    PathOptions options;
    options.type = PathType::CatmullRom;
    options.resolution = kPathResolution;
    options.lookAhead = kLookAhead;
    options.forwardAxis = Math::Normalized(setLookAtDirection);
    options.lockRotation = rotationConstraint;
    flight_ = Tween::Path(missileRb.Get(), points, missileDuration, options);
    if (!missileCurve.Empty()) flight_.SetEase(missileCurve);
    flight_.OnComplete([this] {
        if (missileRb) {
            // The missile is hidden, not destroyed, so its node and body stay in the scene.
            std::vector<Renderer*> meshes;
            missileRb->node()->GetComponentsInChildren(meshes);
            for (Renderer* r : meshes) r->SetEnabled(false);
        }
        if (dynamite) dynamite->ExplodeImmediately();
    });
}

void MissileSystem::OnDestroy() {
    flight_.Kill();
}

void MissileSystem::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("jetEffect", jetEffect);
    v("missileRb", missileRb);
    v("waypoints", waypoints);
    v("missileDuration", missileDuration, FieldRange::Above(0));
    v("setLookAtDirection", setLookAtDirection);
    v("rotationConstraint", rotationConstraint);
    v("missileCurve", missileCurve);
    v("dynamite", dynamite);
}
