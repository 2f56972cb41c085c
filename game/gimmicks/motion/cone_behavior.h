#pragma once
// On the carried cone: the hand or another cone touching it knocks it off its walker.
#include "engine/core/component.h"
#include "engine/core/object.h"

class ConeWalkTween;

class ConeBehavior : public Component {
public:
    void OnCollisionEnter(const Collision& collision) override;
    void Fields(FieldVisitor& v) override;

    Ref<ConeWalkTween> coneWalkTween;
};
