/*
 * Turns a component's clip and settings into voices of the world's mixer. Each source has its own
 * owner id, and the mixer finds the clip's voice and the one-shots by it; the voice id is kept for
 * the clip alone, for restarting, seeking and reading time. Enabling registers the source with the
 * audio system, which then calls ApplyParameters to pass on changed settings; disabling stops its
 * voices and unregisters it.
 */
#include "engine/audio/audio_source.h"

#include <atomic>

#include "engine/audio/audio_system.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"

namespace {
uint64_t NextOwnerId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
}  // namespace

AudioSource::AudioSource() : owner_(NextOwnerId()) {}

void AudioSource::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("clip", clip);
    v("volume", volume, FieldRange::Between(0, 1));
    v("pitch", pitch);
    v("loop", loop);
    v("playOnAwake", playOnAwake);
    v("mute", mute);
    v("spatialBlend", spatialBlend, FieldRange::Between(0, 1));
}

void AudioSource::OnEnable() {
    world().System<AudioSystem>().AddSource(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    if (auto* audio = world().FindSystem<AudioSystem>()) {
        // Voices are stopped by owner, so one-shots end too. The system keeps plain pointers to
        // its sources, so a source must be removed before it goes away.
        audio->Mixer().StopOwner(owner_);
        audio->RemoveSource(this);
    }
    voice_ = {};
}

// Null without a node or an audio system; the controls then leave the mixer alone, and the queries
// answer false or 0.
AudioMixer* AudioSource::Mixer() const {
    auto* audio = node() ? world().FindSystem<AudioSystem>() : nullptr;
    return audio ? &audio->Mixer() : nullptr;
}

float AudioSource::Gain() const {
    return mute ? 0.0f : Math::Clamp01(volume);
}

float AudioSource::ClampedPitch() const {
    // The lower bound matters to the mixer, which steps by pitch and tests for the clip's end
    // alone: a negative step would run before frame 0.
    return Math::Clamp(pitch, 0.0f, 3.0f);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource.Play: the source on \"{}\" is disabled or inactive and cannot play",
                     node() ? node()->Name() : std::string("?"));
        return;
    }
    if (!clip) return;
    AudioMixer& mixer = world().System<AudioSystem>().Mixer();
    // Ends the clip's own voice and leaves one-shots sounding. Doing it before Start also frees a
    // slot, so a restart works when the table was full.
    mixer.Stop(voice_);
    voice_ = mixer.Start(clip.Shared(), owner_, true, 1.0f, Gain(), ClampedPitch(), loop);
    // Forces the next push. Otherwise, with 0.5 sent last, playing at volume 1 and going back to
    // 0.5 before the push would look unchanged and leave the new voice at 1.
    sentValid_ = false;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource.PlayOneShot: the source on \"{}\" is disabled or inactive and cannot play",
                     node() ? node()->Name() : std::string("?"));
        return;
    }
    if (!oneShot) return;
    // The returned id is dropped, so a one-shot can be reached through the owner but not sought or
    // timed. A negative scale counts as 0 rather than inverting the wave.
    world().System<AudioSystem>().Mixer().Start(oneShot, owner_, false, std::max(0.0f, volumeScale), Gain(),
                                                ClampedPitch(), false);
    sentValid_ = false;
}

void AudioSource::Stop() {
    if (AudioMixer* mixer = Mixer()) mixer->StopOwner(owner_);
    voice_ = {};
}

void AudioSource::Pause() {
    if (AudioMixer* mixer = Mixer()) mixer->SetOwnerPaused(owner_, true);
}

void AudioSource::UnPause() {
    if (AudioMixer* mixer = Mixer()) mixer->SetOwnerPaused(owner_, false);
}

bool AudioSource::IsPlaying() const {
    AudioMixer* mixer = Mixer();
    return mixer && mixer->IsOwnerPlaying(owner_);
}

float AudioSource::PlaybackTime() const {
    AudioMixer* mixer = Mixer();
    return mixer ? static_cast<float>(mixer->Position(voice_)) : 0.0f;
}

void AudioSource::SetPlaybackTime(float seconds) {
    if (AudioMixer* mixer = Mixer()) mixer->Seek(voice_, seconds);
}

void AudioSource::ApplyParameters(AudioMixer& mixer) {
    // Most sources sit unchanged most frames: each push locks the mixer and walks every voice.
    const Sent now{Gain(), ClampedPitch(), loop};
    if (sentValid_ && now == sent_) return;
    mixer.SetOwnerParameters(owner_, now.gain, now.pitch, now.loop);
    sent_ = now;
    sentValid_ = true;
}
