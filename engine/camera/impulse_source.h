#pragma once
// Emits camera-shake impulses: a burst of `duration` seconds that shakes the followed camera along
// the impulse's velocity, fading in quickly and out slowly, weaker with distance from where it came.
#include "engine/core/component.h"
#include "engine/math/math.h"

class ImpulseSource final : public Component {
public:
    void Fields(FieldVisitor& v) override;
    /// Makes the world's impulse manager now, so that the first impulse does not mid-play.
    void Awake() override;

    /// At this node's position with `defaultVelocity`.
    void GenerateImpulse();
    void GenerateImpulse(Vec3 velocity);
    void GenerateImpulse(Vec3 position, Vec3 velocity);

    /// Seconds an impulse lasts.
    float duration = 0.2f;
    /// Scales the velocity: the largest displacement, in units, of a velocity of length 1.
    float amplitude = 1.0f;
    /// Scales how fast the shake oscillates (1: about 12 swings a second).
    float frequency = 1.0f;
    Vec3 defaultVelocity{0, -1, 0};
    /// Full strength within this distance of the impulse...
    float impactRadius = 100.0f;
    /// ...then fading to nothing over this much further.
    float dissipationDistance = 1000.0f;
};
