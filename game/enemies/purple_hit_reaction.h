#pragma once
// The purple effect: silent outside the newest effect style, where it also slows time briefly.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

class AudioSource;

class PurpleHitReaction : public Component {
public:
    void Start() override;
    void Fields(FieldVisitor& v) override;

    Ref<AudioSource> audioSource;
    float hitStopTimeScale = 0.2f;
    /// Real seconds.
    float hitStopDelay = 0;
    float hitStopDuration = 0.15f;

private:
    Routine CoHitStop();
};
