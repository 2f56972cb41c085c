#pragma once
// The look of the aim marker: the player places the marker's node at the aim point facing the
// camera; this lays the marker's picture (`visual`) flat on the surface under that point, lifted a
// little, so a floor hit shows the whole disc instead of half of it sunk in the floor.
#include "engine/core/component.h"
#include "engine/core/object.h"

class Node;

class AimMarker : public Component {
public:
    void LateUpdate() override;
    void Fields(FieldVisitor& v) override;

    /// The child drawn as the marker (its +Z is laid along the surface normal).
    Ref<Node> visual;
    /// Height above the surface in world units.
    float lift = 0.02f;
    /// How far the surface may be from the marker's point and still carry it, in world units.
    float reach = 0.35f;
};
