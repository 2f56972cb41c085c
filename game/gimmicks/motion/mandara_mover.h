#pragma once
// Bodies set out in a ring that turns in the X-Y plane about a centre and, every
// `moveCenterInterval` seconds, collapses onto the centre and opens out again.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"

class Rigidbody;

class MandaraMover : public Component {
public:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

    std::vector<Ref<Rigidbody>> _targetRigidbodies;
    Ref<Node> centerTransform;
    /// Degrees per second.
    float rotationSpeed = 30;
    float radius = 2;
    /// Seconds between collapses.
    float moveCenterInterval = 5;
    /// Degrees between neighbours of the ring.
    float addAngleAmount = 45;
    float moveToCenterDuration = 0.5f;
    /// Seconds a body waits at the centre.
    float delayDuration = 0.5f;
    bool isFirstMoving = true;
    bool isMoving = false;
    float judgeMoveCounter = 0;
    float angleZ = 0;
    std::vector<bool> isMoveToCenterFinishedbools;
    Vec3 defaultCenterPosition{0.0f};

private:
    Vec3 Centre() const;
    Routine CoCollapse(size_t index);
    /// One running tween per body; their callbacks reach this component.
    std::vector<Tween> bodyTweens_;
};
