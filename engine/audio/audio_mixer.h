#pragma once
// The voices and their mixing, shared by the main thread (start, stop, adjust) and the output
// device's thread (Mix). Both take one small lock, held for one change or one buffer.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class AudioClip;

class AudioMixer {
public:
    static constexpr int kMaxVoices = 64;
    static constexpr int kChannels = 2;

    struct VoiceId {
        int index = -1;
        uint32_t generation = 0;
    };

    /// Starts a voice of `clip` for `owner`; an empty id (logged once) when every voice is busy.
    /// `main` marks the owner's own clip, which follows its loop flag; one-shots never loop.
    VoiceId Start(std::shared_ptr<const AudioClip> clip, uint64_t owner, bool main, float volumeScale,
                  float gain, float pitch, bool loop);
    void Stop(VoiceId id);
    void StopOwner(uint64_t owner);
    void SetOwnerPaused(uint64_t owner, bool paused);
    /// The owner's volume (gain 0 to 1) and pitch for all its voices, and its loop for the main one.
    void SetOwnerParameters(uint64_t owner, float gain, float pitch, bool loop);
    /// Some voice of the owner plays and is not paused.
    bool IsOwnerPlaying(uint64_t owner) const;
    /// Seconds into the voice's clip; 0 once it has ended.
    double Position(VoiceId id) const;
    void Seek(VoiceId id, double seconds);
    /// Multiplies the whole mix (the listener's volume).
    void SetMasterGain(float gain) { masterGain_.store(gain); }

    /// Overwrites `out` with `frames` interleaved stereo frames. Any thread.
    void Mix(float* out, int frames);
    /// Advances every voice by `frames` as Mix would, without producing samples (no device listens).
    void Skip(int frames);
    /// Lets go of the clips of voices that ended while mixing (the main thread frees them, never
    /// the device's thread).
    void ReleaseEnded();

private:
    struct Voice {
        const AudioClip* clip = nullptr;
        std::shared_ptr<const AudioClip> hold;  // main thread only
        uint64_t owner = 0;
        uint32_t generation = 0;
        double position = 0;  // frames
        float volumeScale = 1;
        float gain = 1;
        float pitch = 1;
        bool main = false;
        bool loop = false;
        bool paused = false;
        bool active = false;
    };
    static void Release(Voice& voice);
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    static void MixVoice(Voice& voice, float* out, int frames, float master);
    static void SkipVoice(Voice& voice, int frames);

    mutable std::mutex mutex_;
    std::array<Voice, kMaxVoices> voices_;
    std::atomic<float> masterGain_{1.0f};
    uint32_t nextGeneration_ = 1;
    bool fullLogged_ = false;
};
