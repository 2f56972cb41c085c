#pragma once
// The blast of a colour's hit effect: for its first moment it shoves every body inside away from
// its centre and kills the enemies it reaches, then shakes the camera; the effect removes itself.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

class Collider;
class ImpulseSource;

class HitReaction : public Component {
public:
    void Start() override;
    void OnTriggerStay(Collider& other) override;
    void Fields(FieldVisitor& v) override;

    float force = 0;
    /// The blast volume (a trigger).
    Ref<Collider> collider;
    /// Open 0.1 s instead of one physics step.
    bool isDelayExplosion = true;
    /// The camera shake fired when the blast closes.
    Ref<ImpulseSource> impulse;
    /// Real seconds between reaching an enemy and killing it.
    float killDelay = 0.2f;

private:
    Routine CoBlast();
};
