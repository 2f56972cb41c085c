/*
 * Keeps a fixed table of voices and sums the playing ones into a stereo buffer. The table is read
 * and changed under one mutex, which the private helpers expect their caller to hold. A voice that
 * reaches its end while mixing or skipping just goes inactive and keeps its clip; its slot stays
 * taken until ReleaseEnded drops that reference. An id pairs a slot with a generation, so an id
 * kept past the end of its voice finds nothing.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

// The generation tells a reused slot from the old voice: if slot 3 held generation 7 and now holds
// 12, the id {3, 7} gives null. A default id has index -1 and fails the range check.
AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    if (id.index < 0 || id.index >= kMaxVoices) return nullptr;
    Voice& v = voices_[id.index];
    return v.active && v.generation == id.generation ? &v : nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
    return const_cast<AudioMixer*>(this)->Find(id);
}

AudioMixer::VoiceId AudioMixer::Start(std::shared_ptr<const AudioClip> clip, uint64_t owner, bool main,
                                      float volumeScale, float gain, float pitch, bool loop) {
    // A clip without frames gets no voice, which lets MixVoice read frame 0 and wrap by the length
    // without checking.
    if (!clip || clip->Samples() <= 0) return {};
    std::lock_guard lock(mutex_);
    for (int i = 0; i < kMaxVoices; ++i) {
        Voice& v = voices_[i];
        if (v.active || v.hold) continue;  // an ended voice is free once its clip is released
        // Taken before the move below, which leaves `clip` empty.
        v.clip = clip.get();
        v.hold = std::move(clip);
        v.owner = owner;
        v.generation = nextGeneration_++;
        v.position = 0;
        v.volumeScale = volumeScale;
        v.gain = gain;
        v.pitch = pitch;
        v.main = main;
        v.loop = main && loop;
        v.paused = false;
        v.active = true;
        return {i, v.generation};
    }
    // Keeps a run of refused sounds to one warning; ReleaseEnded clears the flag when it frees a
    // slot.
    if (!fullLogged_) {
        Log::Warning("AudioMixer: all {} voices are playing; new sounds are dropped until one ends",
                     kMaxVoices);
        fullLogged_ = true;
    }
    return {};
}

// Stopping happens on the main thread under the lock, so the clip can be let go of at once.
void AudioMixer::Release(Voice& v) {
    v.active = false;
    v.hold.reset();
    v.clip = nullptr;
}

void AudioMixer::Stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) Release(*v);
}

void AudioMixer::StopOwner(uint64_t owner) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.active && v.owner == owner) Release(v);
}

void AudioMixer::SetOwnerPaused(uint64_t owner, bool paused) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.active && v.owner == owner) v.paused = paused;
}

void AudioMixer::SetOwnerParameters(uint64_t owner, float gain, float pitch, bool loop) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (!v.active || v.owner != owner) continue;
        v.gain = gain;
        v.pitch = pitch;
        if (v.main) v.loop = loop;
    }
}

bool AudioMixer::IsOwnerPlaying(uint64_t owner) const {
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.active && !v.paused && v.owner == owner; });
}

double AudioMixer::Position(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    // Positions count frames of the clip, not of the output, so pitch is already in them: one
    // second of output at pitch 2 reads as 2 seconds.
    return v ? v->position / AudioClip::kSampleRate : 0.0;
}

void AudioMixer::Seek(VoiceId id, double seconds) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        double frames = static_cast<double>(v->clip->Samples());
        // Stops at the last frame so the next mix starts on a valid index: seeking to 2 s in a
        // clip of 48000 frames lands on 47999.
        v->position = std::clamp(seconds * AudioClip::kSampleRate, 0.0, std::max(0.0, frames - 1.0));
    }
}

void AudioMixer::ReleaseEnded() {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        // Inactive with a clip still held means the voice ran out in MixVoice or SkipVoice;
        // Release clears both at once.
        if (v.active || !v.hold) continue;
        Release(v);
        fullLogged_ = false;
    }
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
    const float master = masterGain_.load();
    {
        std::lock_guard lock(mutex_);
        for (Voice& v : voices_)
            if (v.active && !v.paused) MixVoice(v, out, frames, master);
    }
    // Voices are summed unbounded, so the limit comes last: two samples of 0.7 add up to 1.4 and
    // go out as 1. The buffer is the caller's, so this needs no lock.
    for (size_t i = 0; i < static_cast<size_t>(frames) * kChannels; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::Skip(int frames) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.active && !v.paused) SkipVoice(v, frames);
}

void AudioMixer::SkipVoice(Voice& v, int frames) {
    const auto length = static_cast<double>(v.clip->Samples());
    const double end = v.position + v.pitch * frames;
    if (end < length) {
        v.position = end;
    } else if (v.loop && length > 0) {
        // One step may pass the end several times: from frame 900 of 1000, 1024 frames at pitch 2
        // reach 2948, which wraps to 948.
        v.position = std::fmod(end, length);
    } else {
        v.active = false;
        v.position = 0;
    }
}

void AudioMixer::MixVoice(Voice& v, float* out, int frames, float master) {
    const AudioClip& clip = *v.clip;
    const float* data = clip.Data().data();
    const int channels = clip.Channels();
    const auto length = static_cast<double>(clip.Samples());
    const float gain = v.gain * v.volumeScale * master;
    for (int f = 0; f < frames; ++f) {
        auto i0 = static_cast<int64_t>(v.position);
        auto t = static_cast<float>(v.position - static_cast<double>(i0));
        // The neighbour to interpolate towards: past the last frame a looping voice takes frame 0,
        // so the seam is smooth, and any other repeats its last frame. At position 10.25, samples
        // 0.4 and 0.8 give 0.5.
        int64_t i1 = i0 + 1 < clip.Samples() ? i0 + 1 : (v.loop ? 0 : i0);
        float left = data[i0 * channels], right = left;
        float nextLeft = data[i1 * channels], nextRight = nextLeft;
        if (channels == 2) {
            right = data[i0 * 2 + 1];
            nextRight = data[i1 * 2 + 1];
        }
        out[f * 2] += (left + (nextLeft - left) * t) * gain;
        out[f * 2 + 1] += (right + (nextRight - right) * t) * gain;

        v.position += v.pitch;
        if (v.position >= length) {
            // A voice that ends inside the buffer adds nothing to the remaining frames, which keep
            // what the other voices put there.
            if (!v.loop) {
                v.active = false;
                v.position = 0;
                return;
            }
            v.position = std::fmod(v.position, length);
        }
    }
}
