#pragma once
// A short-lived blast volume: for its first moment it shoves every body inside away from its
// centre and sets off the explosives it reaches, then shakes the camera; it removes itself after
// 5 s. Enemies die on their own when their root enters it.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

class Explosion : public Component {
public:
    void Start() override;
    void OnTriggerStay(Collider& other) override;
    void Fields(FieldVisitor& v) override;

    /// Impulse on the bodies inside; enemies take it as their death push.
    float force = 0;
    /// The blast volume (a trigger).
    Ref<Collider> collider;
    /// Open 0.1 s instead of one physics step.
    bool isDelayExplosion = true;

private:
    Routine CoBlast();
};
