/*
 * Asks the audio for its length here, where its full type is known.
 */
#include "foundation/sound/sound_clip.h"

#include "engine/audio/audio_clip.h"

namespace Zenlo {

float SoundClip::Length() const {
    return audio_ ? audio_->Length() : 0.0f;
}

}  // namespace Zenlo
