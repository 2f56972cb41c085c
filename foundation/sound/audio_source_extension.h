#pragma once
// Plays an audio source's own clip as a one-shot at a slightly random pitch (gimmick hit sounds).
class AudioSource;

namespace Zenlo {

class AudioSourceExtension {
public:
    /// Pitch uniform in [minPitch, maxPitch]; plays on top of whatever the source plays.
    static void PlaySeClip(AudioSource& audioSource, float minPitch = 1.0f, float maxPitch = 1.05f);
};

}  // namespace Zenlo
