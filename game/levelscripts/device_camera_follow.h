#pragma once
// Nodes that keep a target in view: one keeps its first-frame offset, one turns to face it.
#include "engine/core/component.h"
#include "engine/math/math.h"

class CameraFollow : public Component {
public:
    void Start() override;
    /// After every other update, so the target has already moved this frame.
    void LateUpdate() override;
    void Fields(FieldVisitor& v) override;

    Ref<Node> target;

private:
    Vec3 offset_{0.0f};
};

class CameraLookAt : public Component {
public:
    void Update() override;
    void Fields(FieldVisitor& v) override;

    Ref<Node> target;
};
