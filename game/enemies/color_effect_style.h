#pragma once
// The effect styles of the colour-effect AB value: the old one, and the newer two that spawn a
// colour's hit effect once and may set the level-complete delay.
#include "game/progress/ab_tests.h"

namespace ColorEffectStyle {
inline bool IsOld() {
    return AbTests::ColorEffectUpdate == "v027_default_old";
}
/// Only the newest style lets the effects play their own sounds.
inline bool HasEffectSounds() {
    return AbTests::ColorEffectUpdate == "v028_update_new2";
}
}  // namespace ColorEffectStyle
