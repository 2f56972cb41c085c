#pragma once
// A fishing line: this node is stretched every frame into a thin rod from `startPoint` to
// `endPoint` (its mesh is a cylinder of height 2 along Y, as the built-in one), so the line follows
// whatever moves its ends.
#include "engine/core/component.h"
#include "engine/core/node.h"

class Fishing : public Component {
public:
    void LateUpdate() override;
    void Fields(FieldVisitor& v) override;

    Ref<Node> startPoint;
    Ref<Node> endPoint;
    /// Thickness of the line in units.
    float lineWidth = 0.03f;
};
