#pragma once
// Plays audio clips: its own clip (Play, looping or not) and any number of one-shots on top.
// Sound is not positional; spatialBlend is kept for templates and ignored.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/resources.h"

class AudioSource final : public Component {
public:
    AssetRef<AudioClip> clip;
    /// 0 to 1.
    float volume = 1.0f;
    /// Playback speed; 1 is the clip's own, 0 to 3.
    float pitch = 1.0f;
    bool loop = false;
    /// Plays `clip` each time the source becomes enabled.
    bool playOnAwake = true;
    /// Keeps playing (time runs) without being heard.
    bool mute = false;
    float spatialBlend = 0.0f;

    AudioSource();

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Plays `clip` from its start (restarting it if it plays). A disabled source does not play.
    void Play();
    /// Plays `oneShot` once on top of whatever plays, at volume × volumeScale.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    /// Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    /// The clip or a one-shot plays (a paused source does not).
    bool IsPlaying() const;
    /// Seconds into `clip`; 0 when it does not play.
    float PlaybackTime() const;
    /// Moves playback of `clip` to `seconds` (only while it plays or is paused).
    void SetPlaybackTime(float seconds);

    /// Hands this frame's volume, mute, pitch and loop to `mixer` when they changed or a voice
    /// started since the last call; the audio system calls it once a frame.
    void ApplyParameters(AudioMixer& mixer);

private:
    AudioMixer* Mixer() const;
    float Gain() const;
    float ClampedPitch() const;

    uint64_t owner_;
    AudioMixer::VoiceId voice_;
    /// What the mixer's voices of this source last got; not valid once a voice started since.
    struct Sent {
        float gain = 0, pitch = 0;
        bool loop = false;
        bool operator==(const Sent&) const = default;
    };
    Sent sent_;
    bool sentValid_ = false;
};
