#pragma once
// Things that go round: bees circling their own centres, a spiral of nodes, a satellite of a target,
// a carousel.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

class Node;

class Bees : public Component {
public:
    void Start() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

    Ref<Node> beeOrigin;
    Ref<Node> beesParent;
    int beeCount = 0;
    float beeMoveRadius = 1;
    float maxRandomStartMoveDuration = 0;
    /// Degrees per second.
    float beeSpeed = 90;
    /// Marks each bee's centre with a small sphere.
    bool isDebug = false;

private:
    struct Bee {
        Ref<Node> node;
        /// The centre's offset from this node.
        Vec3 centre{0.0f};
        Vec3 axis{0.0f};
        float startsAt = 0;
    };
    std::vector<Bee> bees_;
    Vec3 lastPosition_{0.0f};
    float elapsed_ = 0;
};

/// Places its targets, in their parent's space, on a widening, rising spiral.
class SpiralPlacement : public Component {
public:
    void Update() override;
    void Fields(FieldVisitor& v) override;

    std::vector<Ref<Node>> targetObjects;
    float spiralRadius = 1;
    /// Degrees between neighbours.
    float angleOffset = 10;
    float xFactor = 0.1f;
    float yFactor = 0.1f;
    float heightFactor = 0.1f;
    float heightOffset = 0;
};

class RotateAroundTarget : public Component {
public:
    void Start() override;
    void FixedUpdate() override;
    void Fields(FieldVisitor& v) override;

    void Stop();

    Ref<Node> target;
    float radius = 5;
    /// Degrees per second.
    float speed = 10;

private:
    Vec3 offset_{0.0f};
};

class CarouselMovement : public Component {
public:
    void Start() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

    std::vector<Ref<Node>> objects;
    Ref<Node> centerPoint;
    float radius = 5;
    /// Degrees per second.
    float speed = 1;
};
