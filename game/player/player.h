#pragma once
// The level's player rig: turns the pointer into an aim point with a thin sphere cast from the
// camera, places and scales the aim marker there, feeds the hand its three calls, owns the hand
// skin and shakes the camera.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"

class Camera;
class Hand;
class Level;
class Main;
class VirtualCamera;

class Player : public Component {
public:
    /// Stores `main` and finds the main camera; called once by Level::Init.
    void Init(Main& main, Level& level);
    /// Replaces the hand by the template "Hands/" + handName under the rig.
    void SetHand(const std::string& handName, Level& level);
    /// The aim and the hand's three calls; driven every frame by the level.
    void ManualUpdate();
    void ManualFixedUpdate() {}
    /// Keeps the resting hand with the camera.
    void ManualLateUpdate();
    /// The standard shake: 0.65 s along the view axis at AbTests::ShakePower, 30 swings.
    void ShakeCamera();
    /// Shakes the main camera on real time; `strength` is in camera space.
    void ShakeCamera(float duration, Vec3 strength, int vibrato);
    /// Debug: logs what the aim casts from `testPointer` hit.
    void TestRayCast();

    Node* Target() const { return target.Get(); }
    bool TargetEnabled() const { return targetEnabled; }
    void SetTargetEnabled(bool enabled) { targetEnabled = enabled; }

    void Fields(FieldVisitor& v) override;

    /// Radius of the aim's sphere cast.
    static constexpr float kAimRadius = 0.1f;

    Ref<Hand> hand;
    /// The aim marker (crosshair).
    Ref<Node> target;
    /// Drives the main camera while no shake runs; the hand rests at its position.
    Ref<VirtualCamera> virtualCamera;
    /// Whether the aim marker may be shown.
    bool targetEnabled = true;
    Ref<Camera> mainCamera;
    Ref<Main> main;
    /// Handed to the hand at creation (N·s).
    float throwForce = 150;
    /// Stopped when the marker is shown (nothing in the game starts it).
    RoutineHandle hideTargetCo;
    Tween _shakeCameraTweener;
    /// Screen pixels for TestRayCast.
    Vec3 testPointer{0.0f};

    /// What the aim sees: every layer but the enemies' root colliders (10) and held bodies (12).
    static uint32_t AimMask();

private:
    Vec3 shakeRestPosition_{0.0f};
};
