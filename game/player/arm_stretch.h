#pragma once
// Draws the arm: stretches this node's unit cylinder (2 high along Y) from `from` to `to` after
// every frame's motion, so the reach of the flying hand is visible.
#include "engine/core/component.h"
#include "engine/core/object.h"

class ArmStretch : public Component {
public:
    void LateUpdate() override;
    void Fields(FieldVisitor& v) override;

    /// The shoulder end.
    Ref<Node> from;
    /// The hand end.
    Ref<Node> to;
    /// Diameter in world units.
    float thickness = 0.12f;
};
