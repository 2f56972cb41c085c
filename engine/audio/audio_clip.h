#pragma once
// Sampled sound in memory: float samples in [-1, 1], interleaved when stereo, always at the
// mixer's rate (clips of other rates are resampled when they are made). Loaded by path from
// ".wav" files (8- or 16-bit PCM, mono or stereo).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/asset.h"

class AudioClip final : public Asset {
public:
    /// Samples per second of every clip and of the mixer.
    static constexpr int kSampleRate = 48000;

    int Channels() const { return channels_; }
    int Frequency() const { return kSampleRate; }
    /// Length in sample frames (one frame holds a sample per channel).
    int64_t Samples() const { return frames_; }
    /// Seconds.
    float Length() const { return static_cast<float>(static_cast<double>(frames_) / kSampleRate); }
    const std::vector<float>& Data() const { return data_; }

    /// A clip of interleaved samples at `frequency` (1 or 2 channels); null when those are not.
    static std::shared_ptr<AudioClip> Create(std::span<const float> interleaved, int channels, int frequency);
    /// Decodes a RIFF WAVE file. Null with `error` set when it is not one this engine plays; a
    /// data chunk cut short is played as far as it goes (with a warning naming `file`).
    static std::shared_ptr<AudioClip> FromWav(std::span<const uint8_t> bytes, const std::string& file,
                                              std::string* error);

private:
    int channels_ = 1;
    int64_t frames_ = 0;
    std::vector<float> data_;
};
