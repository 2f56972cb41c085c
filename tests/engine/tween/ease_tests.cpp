/*
 * Checks easing functions and animation curves as pure functions of time, with no world or frames
 * involved. A table pairs eases with their half-way values, and one loop tests the start, the end
 * and that midpoint of each entry. The elastic, back and flash eases take extra parameters, which
 * get tests of their own.
 */
#include <gtest/gtest.h>

#include "engine/tween/animation_curve.h"
#include "engine/tween/ease.h"

namespace {
struct EaseCase {
    Ease ease;
    // For example, InQuart gives 0.5^4 = 0.0625, and OutQuart is its mirror image, 1 - 0.0625 =
    // 0.9375.
    float mid;
};

// The value each curve takes half way, from its closed form.
const EaseCase kCases[] = {
    {Ease::Linear, 0.5f},      {Ease::InSine, 0.2928932f},  {Ease::OutSine, 0.7071068f},
    {Ease::InOutSine, 0.5f},   {Ease::InQuad, 0.25f},       {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},   {Ease::InCubic, 0.125f},     {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},  {Ease::InQuart, 0.0625f},    {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},  {Ease::InQuint, 0.03125f},   {Ease::OutQuint, 0.96875f},
    {Ease::InOutQuint, 0.5f},  {Ease::InExpo, 0.03125f},    {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},   {Ease::InCirc, 0.1339746f},  {Ease::OutCirc, 0.8660254f},
    {Ease::InOutCirc, 0.5f},   {Ease::InBack, -0.0876975f}, {Ease::OutBack, 1.0876975f},
    {Ease::InOutBack, 0.5f},   {Ease::InBounce, 0.234375f}, {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f}, {Ease::InOutElastic, 0.5f},  {Ease::Flash, 0.5f},
    {Ease::InFlash, 0.25f},    {Ease::OutFlash, 0.75f},     {Ease::InOutFlash, 0.5f},
    {Ease::Unset, 0.75f},  // the default ease is OutQuad
};
}  // namespace

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndPassesItsMidpoint) {
    for (const EaseCase& c : kCases) {
        // Adds the ease's number to a failure message, as the loop would otherwise not show which
        // entry failed.
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(Easing::Evaluate(c.ease, 1.0f), 1.0f, 1e-5f);
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.mid, 1e-5f);
    }
    // Only the ends are checked here; the next test covers the half-way values with an explicit
    // amplitude and period.
    for (Ease e : {Ease::InElastic, Ease::OutElastic}) {
        EXPECT_NEAR(Easing::Evaluate(e, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(Easing::Evaluate(e, 1.0f), 1.0f, 1e-6f);
    }
}

TEST(Ease, ElasticAmplitudeAndPeriod) {
    // Amplitude 1, period 0.3: half way lies one 64th below 0 (in) or above 1 (out).
    EXPECT_NEAR(Easing::Evaluate(Ease::InElastic, 0.5f, 1.0f, 0.3f), -1.0f / 64.0f, 1e-5f);
    // Half way, the envelope is 2^-5 = 1/32 and the sine stands at 0.5, which makes 1/64.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutElastic, 0.5f, 1.0f, 0.3f), 1.0f + 1.0f / 64.0f, 1e-5f);
    // A larger back overshoot dips deeper.
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.3f, 3.0f), Easing::Evaluate(Ease::InBack, 0.3f));
}

TEST(Ease, FlashCountDecidesWhereItEnds) {
    // Three flashes: there, back, there again.
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 1.0f / 3.0f, 3.0f), 1.0f, 1e-5f);
    // Three flashes split the time into thirds, each running the full way in the opposite
    // direction to the one before.
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 2.0f / 3.0f, 3.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 1.0f, 3.0f), 1.0f, 1e-5f);
    // An even count ends back at 0, so a tween with this ease finishes on its start value.
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 1.0f, 2.0f), 0.0f, 1e-5f);
}

TEST(AnimationCurve, HermiteBetweenKeysAndHeldOutside) {
    // The arguments are time and value of the first key, then of the second: from (0, 0) to (2,
    // 4), so time 1 reads 2.
    AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(line.Evaluate(1.0f), 2.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(3.0f), 4.0f);
    AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
    // 3 x 0.25^2 - 2 x 0.25^3 = 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-6f);  // smoothstep
    // A curve without keys is legal to evaluate and reads 0.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
}
