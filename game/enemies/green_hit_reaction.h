#pragma once
// The green effect: silent outside the newest effect style.
#include "engine/core/component.h"
#include "engine/core/object.h"

class AudioSource;

class GreenHitReaction : public Component {
public:
    void Start() override;
    void Fields(FieldVisitor& v) override;

    Ref<AudioSource> audioSource;
};
