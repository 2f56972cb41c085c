/*
 * Records a haptic emphasis in one shared state and logs it, so the number played and the last
 * pattern can be read back until ResetRecord clears both.
 */
#include "engine/platform/desktop/haptics_stand_in.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace {
struct HapticsState {
    int64_t count = 0;
    HapticsStandIn::Pattern last;
};
HapticsState& State() {
    static HapticsState state;
    return state;
}
}  // namespace

void Haptics::PlayEmphasis(float amplitude, float frequency) {
    HapticsState& s = State();
    // Out-of-range input is limited, so an amplitude of 1.5 is recorded and logged as 1.00.
    s.last = {std::clamp(amplitude, 0.0f, 1.0f), std::clamp(frequency, 0.0f, 1.0f),
              Time::UnscaledSinceStart()};
    ++s.count;
    Log::Info("[Haptics] emphasis amplitude={:.2f} frequency={:.2f}", s.last.amplitude, s.last.frequency);
}

int64_t HapticsStandIn::PlayedCount() {
    return State().count;
}
HapticsStandIn::Pattern HapticsStandIn::Last() {
    return State().last;
}
void HapticsStandIn::ResetRecord() {
    State() = {};
}
