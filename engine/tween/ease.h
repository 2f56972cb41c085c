#pragma once
// Easing curves of the tween library. Every curve maps 0 to 0 and 1 to 1 (the flash curves end on 0
// after an even number of flashes), and all take an optional overshoot (or amplitude) and period.
#include <array>
#include <cstdint>
#include <limits>

enum class Ease : int32_t {
    Unset,  ///< the library's default ease (OutQuad)
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

template <class E>
struct EnumNames;
template <>
struct EnumNames<Ease> {
    static constexpr std::array names{
        "Unset",      "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",
        "OutQuad",    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",
        "OutQuart",   "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",
        "OutExpo",    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic",
        "OutElastic", "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",
        "OutBounce",  "InOutBounce",  "Flash",   "InFlash",  "OutFlash",   "InOutFlash"};
};

namespace Easing {
/// Overshoot of the back curves and amplitude of the elastic ones when none is given.
inline constexpr float kDefaultOvershoot = 1.70158f;
/// Stands for "the curve's own overshoot": 1.70158 for back and elastic, one flash for flash.
inline constexpr float kOwnOvershoot = std::numeric_limits<float>::quiet_NaN();
/// The ease a tween gets when it sets none (Ease::Unset resolves to it).
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Eased progress for t in [0, 1]. `overshoot`: back overshoot, elastic amplitude, or the number of
/// flashes (rounded, at least 1; odd counts end on 1, even ones on 0); `period`: elastic period in
/// units of the duration (0: the curve's own, 0.3, or 0.45 for in-out). Back and elastic curves
/// leave [0, 1] on the way.
float Evaluate(Ease ease, float t, float overshoot = kOwnOvershoot, float period = 0.0f);
}  // namespace Easing
