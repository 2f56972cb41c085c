#pragma once
// A hole that slides through an outline ground: wherever its node goes (X kept within [min, max]),
// the ground is cut again round it, drawn and collided alike, so what stood there drops through.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/shape_2d.h"

class Outline2D;

class OnChangePosition : public Component {
public:
    OnChangePosition();
    void Fields(FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;

    Ref<Outline2D> ground;
    float min = -1;
    float max = 1;
    float initialScale = 0.5f;
    /// The hole's own outline before the node's scale, in units.
    std::vector<Vec2> holeOutline;

    /// The hole as the ground has it now (world x, z).
    const Shape2D& Hole() const { return hole_; }

private:
    void PlaceHole();

    Shape2D hole_;
    Vec3 placedPosition_{0.0f};
    Vec3 placedScale_{0.0f};
    bool placed_ = false;
};
