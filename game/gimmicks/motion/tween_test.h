#pragma once
// A test piece for levels in the making: bobs its node by (3, 3, 3) and back, endlessly.
#include "engine/core/component.h"
#include "engine/core/object.h"

class TweenTest : public Component {
public:
    void Start() override;
    void Fields(FieldVisitor& v) override;

    Ref<Node> _transform;
};
