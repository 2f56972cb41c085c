/*
 * Maps tween progress to eased progress through one switch in Easing::Evaluate, with helpers for
 * the bounce, elastic and flash shapes. Evaluate first replaces a NaN overshoot by the default of
 * the curve family, so the helpers receive a real number. The flash helper calls Evaluate again to
 * shape each run with a linear or quadratic ease. No state is kept between calls.
 */
#include "engine/tween/ease.h"

#include <cmath>

#include "engine/math/math.h"

namespace {
constexpr float kTwoPi = Math::Pi * 2.0f;

float OutBounce(float t) {
    // n is d squared, so the first fall reaches 1 at t = 1 / d. The later branches centre t on
    // their hop and add its lowest height; at t = 2 / d the second gives 0.25 + 0.75 = 1, so the
    // pieces join without a jump.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

/// Phase shift that makes the elastic curves start and end exactly on their ends.
float ElasticShift(float& amplitude, float period) {
    // A smaller amplitude would put the asin argument above 1. It is raised through the reference,
    // so the caller scales its wave by the same value. A quarter period is what the formula below
    // yields for amplitude 1.
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
        return period / 4.0f;
    }
    return period / kTwoPi * std::asin(1.0f / amplitude);
}

float InElastic(float t, float a, float p) {
    // The ends are returned exactly, because at t = 0 the wave is still scaled by 2^-10, about
    // 0.001, and not by zero.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    if (p <= 0.0f) p = 0.3f;
    float s = ElasticShift(a, p);
    t -= 1.0f;
    return -(a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * kTwoPi / p));
}

float OutElastic(float t, float a, float p) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    if (p <= 0.0f) p = 0.3f;
    float s = ElasticShift(a, p);
    return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / p) + 1.0f;
}

float InOutElastic(float t, float a, float p) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    if (p <= 0.0f) p = 0.45f;
    float s = ElasticShift(a, p);
    // Moves t to [-1, 1]: the wave grows in the first half and decays in the second, each at half
    // height. At the middle a * wave is -1, so the result is 0.5.
    t = t * 2.0f - 1.0f;
    float wave = std::sin((t - s) * kTwoPi / p);
    if (t < 0.0f) return -0.5f * a * std::pow(2.0f, 10.0f * t) * wave;
    return 0.5f * a * std::pow(2.0f, -10.0f * t) * wave + 1.0f;
}

/// Runs back and forth `overshoot` times (a triangle wave); each run is shaped by `shape`.
float FlashCurve(float t, float overshoot, Ease shape) {
    int count = std::max(1, static_cast<int>(std::lround(overshoot)));
    // Also holds the end value for t above 1, where further runs would otherwise begin.
    if (t >= 1.0f) return count % 2 == 1 ? 1.0f : 0.0f;
    float scaled = std::max(t, 0.0f) * static_cast<float>(count);
    // With count 3 and t = 0.4, scaled is 1.2, so run is 1 and u is 0.2; a linear shape then
    // returns 0.8 on the way back.
    int run = static_cast<int>(scaled);
    float u = scaled - static_cast<float>(run);
    float shaped = Easing::Evaluate(shape, u);
    return run % 2 == 0 ? shaped : 1.0f - shaped;
}
}  // namespace

namespace Easing {
float Evaluate(Ease ease, float t, float overshoot, float period) {
    // This relies on the enum order: the flash eases come last, so an ease added after them would
    // also default to 1.
    if (std::isnan(overshoot)) overshoot = ease >= Ease::Flash ? 1.0f : kDefaultOvershoot;
    switch (ease) {
        case Ease::Unset:
            // Recurses once, since kDefaultEase is not Unset.
            return Evaluate(kDefaultEase, t, overshoot, period);
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * Math::Pi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * Math::Pi * 0.5f);
        case Ease::InOutSine:
            return -0.5f * (std::cos(Math::Pi * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        // The in-out power curves squeeze the in curve into half the time and height: (2t)^2 / 2
        // is 2t^2, and likewise 4, 8 and 16 for the higher powers. Both halves give 0.5 at t =
        // 0.5.
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) * 0.5f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) * 0.5f;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0f - std::pow(1.0f - t, 4.0f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8.0f * std::pow(t, 4.0f) : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) * 0.5f;
        case Ease::InQuint:
            return std::pow(t, 5.0f);
        case Ease::OutQuint:
            return 1.0f - std::pow(1.0f - t, 5.0f);
        case Ease::InOutQuint:
            return t < 0.5f ? 16.0f * std::pow(t, 5.0f) : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) * 0.5f;
        case Ease::InExpo:
            // 2^-10 is not zero, so the start needs its own case.
            return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) * 0.5f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) * 0.5f;
        case Ease::InCirc:
            // The max keeps rounding or a t outside [0, 1] from taking the root of a negative
            // number.
            return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
        case Ease::OutCirc:
            return std::sqrt(std::max(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
        case Ease::InOutCirc:
            return t < 0.5f
                       ? (1.0f - std::sqrt(std::max(0.0f, 1.0f - 4.0f * t * t))) * 0.5f
                       : (std::sqrt(std::max(0.0f, 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f))) + 1.0f) * 0.5f;
        case Ease::InElastic:
            return InElastic(t, overshoot, period);
        case Ease::OutElastic:
            return OutElastic(t, overshoot, period);
        case Ease::InOutElastic:
            return InOutElastic(t, overshoot, period);
        case Ease::InBack: {
            float s = overshoot;
            // With s = 1.70158 the curve dips to about -0.1 near t = 0.42 before rising.
            return t * t * ((s + 1.0f) * t - s);
        }
        case Ease::OutBack: {
            float s = overshoot, u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height; the factor 1.525 enlarges s so that the default
            // dip stays at about 0.1.
            float s = overshoot * 1.525f, u = t * 2.0f;
            if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
            u -= 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case Ease::InBounce:
            // The out bounce mirrored in time and value, so t = 0 gives 1 - OutBounce(1) = 0.
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
        case Ease::Flash:
            return FlashCurve(t, overshoot, Ease::Linear);
        case Ease::InFlash:
            return FlashCurve(t, overshoot, Ease::InQuad);
        case Ease::OutFlash:
            return FlashCurve(t, overshoot, Ease::OutQuad);
        case Ease::InOutFlash:
            return FlashCurve(t, overshoot, Ease::InOutQuad);
    }
    // Reached only by a value outside the enum, which then behaves as linear.
    return t;
}
}  // namespace Easing
