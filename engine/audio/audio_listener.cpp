/*
 * Holds one process-wide volume, clamped to 0 to 1 when set, in an atomic that needs no lock.
 */
#include "engine/audio/audio_listener.h"

#include <atomic>

#include "engine/math/math.h"

namespace {
std::atomic<float>& GlobalVolume() {
    static std::atomic<float> volume{1.0f};
    return volume;
}
}  // namespace

float AudioListener::Volume() {
    return GlobalVolume().load();
}

void AudioListener::SetVolume(float volume) {
    GlobalVolume().store(Math::Clamp01(volume));
}
