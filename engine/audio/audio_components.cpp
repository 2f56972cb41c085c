/*
 * Registers the two audio component types under their names, with four playback methods of the
 * source as named operations, and ties the .wav extension to a loader that reads the whole file
 * before decoding it.
 */
#include "engine/audio/audio_components.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace {
std::shared_ptr<Asset> LoadWav(const std::string& file, const std::string&) {
    // No separate check for a file that does not open: the iterators then read nothing, so the
    // decoder refuses zero bytes and the failure is logged below.
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto clip = AudioClip::FromWav(bytes, file, &error);
    if (!clip) Log::Error("{}: {}", file, error);
    return clip;
}
}  // namespace

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>("AudioSource")
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop)
        .Operation("Pause", &AudioSource::Pause)
        .Operation("UnPause", &AudioSource::UnPause);
    registry.Register<AudioListener>("AudioListener");
}

void RegisterAudioAssetLoaders() {
    Resources::RegisterLoader<AudioClip>({".wav"}, LoadWav);
}
