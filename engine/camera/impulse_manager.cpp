/*
 * Plays camera shakes from a fixed array. Add stamps an entry with its start time and two random
 * phases, and Displacement works out each running shake from the time passed since then. Nothing
 * is stepped per frame: an entry becomes free simply by outlasting its duration.
 */
#include "engine/camera/impulse_manager.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"

namespace {
/// Swings per second of a shake at frequency 1.
constexpr float kBaseHz = 12.0f;
/// Share of the duration spent fading in.
constexpr float kAttack = 0.1f;

// u is the share of the duration gone by: 0.05 gives 0.5, 0.1 gives the peak of 1, and 0.55 gives
// 0.25.
float Envelope(float u) {
    if (u < kAttack) return u / kAttack;
    float fall = (1.0f - u) / (1.0f - kAttack);
    return fall * fall;
}
}  // namespace

void ImpulseManager::Add(const Impulse& impulse) {
    double now = Time::SinceStart();
    Running* slot = &running_[0];
    for (Running& r : running_) {
        bool free = r.start < 0 || now - r.start >= r.impulse.duration;
        if (free) {
            slot = &r;
            break;
        }
        if (r.start < slot->start) slot = &r;  // all busy: the oldest gives way
    }
    slot->impulse = impulse;
    slot->start = now;
    // Random phases keep identical impulses from shaking the camera identically.
    slot->phase1 = Random::Range(0.0f, 2.0f * Math::Pi);
    slot->phase2 = Random::Range(0.0f, 2.0f * Math::Pi);
}

Vec3 ImpulseManager::Displacement(Vec3 listener) const {
    double now = Time::SinceStart();
    Vec3 sum(0.0f);
    for (const Running& r : running_) {
        if (r.start < 0) continue;
        const Impulse& i = r.impulse;
        float t = static_cast<float>(now - r.start);
        // This also skips a duration of 0, which would otherwise divide by zero in the envelope.
        if (t >= i.duration) continue;
        float d = Math::Distance(listener, i.position);
        // With radius 100 and dissipation 1000, a listener 600 away gets 0.5. A dissipation of 0
        // cuts off sharply at the radius.
        float reach = d <= i.impactRadius ? 1.0f
                      : i.dissipationDistance > 0.0f
                          ? std::max(0.0f, 1.0f - (d - i.impactRadius) / i.dissipationDistance)
                          : 0.0f;
        if (reach <= 0.0f) continue;
        // Two detuned waves so successive swings differ; the envelope ends the shake at rest.
        float w = 2.0f * Math::Pi * kBaseHz * i.frequency * t;
        // The weights add up to 1, so one shake never moves the camera further than its velocity's
        // length.
        float wave = 0.8f * std::sin(w + r.phase1) + 0.2f * std::sin(2.3f * w + r.phase2);
        sum += i.velocity * (wave * Envelope(t / i.duration) * reach);
    }
    return sum;
}

size_t ImpulseManager::ActiveCount() const {
    double now = Time::SinceStart();
    size_t n = 0;
    for (const Running& r : running_)
        if (r.start >= 0 && now - r.start < r.impulse.duration) ++n;
    return n;
}
