// Feeds arbitrary bytes to the WAV reader; whatever loads must hold whole frames.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (Log::SetEcho(false), true);
    (void)quiet;
    std::string error;
    auto clip = AudioClip::FromWav(std::span<const uint8_t>(data, size), "fuzz.wav", &error);
    if (clip && clip->Data().size() != static_cast<size_t>(clip->Samples()) * clip->Channels()) std::abort();
    return 0;
}
