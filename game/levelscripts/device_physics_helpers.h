#pragma once
// Physics set-up done once on the first frame: solver settings and ignored collider pairs.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

class RigidbodySettings : public Component {
public:
    void Start() override;
    void Fields(FieldVisitor& v) override;

    int32_t solverIterations = 6;
    int32_t solverVelocityIterations = 1;
    /// Added to the body's centre of mass.
    Vec3 com{0.0f};
};

/// Every collider below any of `ignores` stops touching every collider below any other (and below
/// the same node).
class PhysicsIgnore : public Component {
public:
    void Start() override;
    void Fields(FieldVisitor& v) override;

    std::vector<Ref<Node>> ignores;
};
