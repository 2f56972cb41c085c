#pragma once
// The TweenSetter members: a closed path walked endlessly, and two lifts (a slow rise and a
// flapping hover) that scatter feathers when switched off.
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/tween/ease.h"
#include "game/gimmicks/motion/tween_setter.h"

class ParticleSystem;
class Rigidbody;

class PathFollowTween : public TweenSetter {
public:
    void Awake() override;
    void SetTween() override;
    void UnSetTween() override;
    void Fields(FieldVisitor& v) override;

    /// Marker nodes whose world positions are appended to `pathes` on creation.
    std::vector<Ref<Node>> _pathes;
    /// The node's local axis that points along the path.
    Vec3 lookAtVector{0, 0, 1};
    std::vector<Vec3> pathes;
    /// Seconds of one lap.
    float moveSpeed = 1;
};

/// A rise of the node that scatters feathers when it is switched off.
class LiftTween : public TweenSetter {
public:
    void UnSetTween() override;
    void Fields(FieldVisitor& v) override;

    float moveYAmount = 1;
    float moveDuration = 1;
    Ref<ParticleSystem> feathers;
    Ease ease = Ease::Unset;
};

/// Rises once, kinematically (a bird gliding up and away).
class SlowDownTween : public LiftTween {
public:
    void SetTween() override;
    void Fields(FieldVisitor& v) override;

    Ref<Rigidbody> _rigidbody;
};

/// Rises and sinks again, endlessly (a bird on the wing).
class WingFlyingTween : public LiftTween {
public:
    void SetTween() override;
};
