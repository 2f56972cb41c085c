#pragma once
// Bigger machines of single levels: an elevator whose floor lights count down before it arrives,
// the button that calls it, and a missile that flies along waypoints to its dynamite.
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_event.h"
#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/tween.h"

class Dynamite;
class Node;
class Renderer;
class Rigidbody;

class Elevator : public Component {
public:
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

    /// Once: the lights count down, then the floor arrives and the doors open.
    void Call();

    std::vector<Ref<Renderer>> lights;
    AssetRef<Material> onMaterial;
    AssetRef<Material> offMaterial;
    float changePeriod = 1;
    SceneEvent onReached;
    Ref<Node> floor;
    Ref<Node> floorTarget;
    float movePeriod = 1;
    Ref<Node> leftDoor;
    Ref<Node> leftDoorTarget;
    Ref<Node> rightDoor;
    Ref<Node> rightDoorTarget;
    float openPeriod = 0.5f;

private:
    Routine CoCall();
    void Light(int index, const AssetRef<Material>& material);

    bool called_ = false;
    std::vector<Tween> tweens_;
};

class ElevatorButton : public Component {
public:
    void OnCollisionEnter(const Collision& collision) override;
    void Fields(FieldVisitor& v) override;

    Ref<Elevator> elevator;

private:
    bool pressed_ = false;
};

class MissileSystem : public Component {
public:
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

    void Launch();

    Ref<Node> jetEffect;
    Ref<Rigidbody> missileRb;
    std::vector<Ref<Node>> waypoints;
    float missileDuration = 2;
    /// The missile's own axis that points along its flight.
    Vec3 setLookAtDirection{0, -1, 0};
    /// Rotation axes kept as they were at launch (bits: X 1, Y 2, Z 4).
    int rotationConstraint = 0;
    AnimationCurve missileCurve;
    Ref<Dynamite> dynamite;

private:
    Tween flight_;
};
