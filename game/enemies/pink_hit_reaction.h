#pragma once
// The pink effect: after a short real-time pause its particle unfolds and its zone appears.
#include "engine/core/component.h"
#include "engine/core/object.h"

class AudioSource;

class PinkHitReaction : public Component {
public:
    void Start() override;
    void Fields(FieldVisitor& v) override;

    Ref<Node> pinkParticle;
    Ref<Node> pinkZone;
    /// Real seconds before the particle and the zone appear.
    float duration = 0.2f;
    Ref<AudioSource> audioSource;

private:
    void Unfold();
};
