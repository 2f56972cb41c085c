/*
 * Stores a random pitch on the source, then starts the source's own clip as a one-shot.
 */
#include "foundation/sound/audio_source_extension.h"

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"

namespace Zenlo {

void AudioSourceExtension::PlaySeClip(AudioSource& audioSource, float minPitch, float maxPitch) {
    // The pitch is not restored afterwards.
    audioSource.pitch = Random::Range(minPitch, maxPitch);
    audioSource.PlayOneShot(audioSource.clip.Shared());
}

}  // namespace Zenlo
