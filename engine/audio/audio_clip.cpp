/*
 * Turns WAV bytes or float samples into a clip at the mixer's rate. FromWav walks the chunks,
 * checks the format, converts the samples to floats and hands them to Create, which resamples them
 * if their rate differs. Both apply the same limits on channels, rate and length; FromWav tests
 * them first so that it can explain a refusal, where Create only returns null.
 */
#include "engine/audio/audio_clip.h"

#include <fmt/core.h>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"

namespace {
// Assembles little-endian bytes one at a time, so neither the host's byte order nor the alignment
// of p matters. The caller must make sure that the bytes exist.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    // Widened before the shift, since a top byte of 0x80 or more shifted by 24 would not fit a
    // signed int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxFrequency = 384000;
// Every clip is resampled to the mixer rate, so a tiny rate in a header would multiply the memory
// (8 Hz: 6000 times the file's samples). The game's sounds are short effects and loops.
constexpr int kMinFrequency = 4000;
constexpr double kMaxClipSeconds = 600;
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::span<const float> interleaved, int channels,
                                             int frequency) {
    if ((channels != 1 && channels != 2) || frequency < kMinFrequency || frequency > kMaxFrequency ||
        static_cast<double>(interleaved.size() / channels) / frequency > kMaxClipSeconds)
        return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->channels_ = channels;
    // The division drops a trailing partial frame: five stereo samples make two frames, and the
    // fifth is ignored.
    const auto inFrames = static_cast<int64_t>(interleaved.size() / channels);
    if (frequency == kSampleRate) {
        clip->frames_ = inFrames;
        clip->data_.assign(interleaved.begin(), interleaved.begin() + inFrames * channels);
        return clip;
    }
    // Linear interpolation is enough for effects at these rates.
    const double step = static_cast<double>(frequency) / kSampleRate;
    // At a mixer rate of 48000 Hz, a 24000 Hz clip has a step of 0.5, so 100 frames become 200.
    // Output frame 3 then reads position 1.5, halfway between input frames 1 and 2.
    const auto outFrames = static_cast<int64_t>(std::llround(static_cast<double>(inFrames) / step));
    clip->frames_ = outFrames;
    clip->data_.resize(static_cast<size_t>(outFrames * channels));
    for (int64_t i = 0; i < outFrames; ++i) {
        double source = static_cast<double>(i) * step;
        auto i0 = static_cast<int64_t>(source);
        // The last output frames can lie past the last input frame, as frame 199 at position 99.5
        // of 100 does; they repeat that frame instead of reading beyond the end.
        int64_t i1 = std::min(i0 + 1, inFrames - 1);
        auto t = static_cast<float>(source - static_cast<double>(i0));
        for (int c = 0; c < channels; ++c) {
            float a = interleaved[static_cast<size_t>(i0 * channels + c)];
            float b = interleaved[static_cast<size_t>(i1 * channels + c)];
            clip->data_[static_cast<size_t>(i * channels + c)] = a + (b - a) * t;
        }
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::span<const uint8_t> bytes, const std::string& file,
                                              std::string* error) {
    auto fail = [&](std::string message) -> std::shared_ptr<AudioClip> {
        if (error) *error = std::move(message);
        return nullptr;
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a WAV file (expected a RIFF header of form WAVE)");

    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t frequency = 0;
    bool haveFormat = false;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    // The condition guarantees a whole 8-byte chunk header, so the subtraction for the available
    // bytes cannot wrap below zero.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint8_t* chunk = bytes.data() + at;
        uint32_t size = U32(chunk + 4);
        size_t available = bytes.size() - (at + 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || available < 16) return fail("the format chunk is shorter than 16 bytes");
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            frequency = U32(chunk + 12);
            bits = U16(chunk + 22);
            // The extensible form keeps the real format code in the first two bytes of its
            // sub-format GUID, 24 bytes into the chunk's body.
            if (format == kFormatExtensible && size >= 40 && available >= 40) format = U16(chunk + 32);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = size;
            if (dataSize > available) {
                Log::Warning(
                    "{}: the WAV data chunk says {} bytes but the file holds {}; playing what is there", file,
                    dataSize, available);
                dataSize = available;
            }
            // The walk ends at the first data chunk, so the format chunk has to come before it.
            break;
        }
        // No chunk can follow one that claims more than the file has left; the checks below judge
        // what was found so far.
        if (size > available) break;
        // A chunk of size 5 takes 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1u);  // chunks are padded to even sizes
    }

    if (!haveFormat) return fail("no format chunk before the sample data");
    if (format != kFormatPcm)
        return fail(fmt::format("sample format {} is not PCM (expected PCM, format 1)", format));
    if (bits != 8 && bits != 16) return fail(fmt::format("{}-bit samples (expected 8- or 16-bit PCM)", bits));
    if (channels != 1 && channels != 2)
        return fail(fmt::format("{} channels (expected mono or stereo)", channels));
    if (frequency < kMinFrequency || frequency > kMaxFrequency)
        return fail(fmt::format("sample rate {} Hz is out of range (expected {} to {} Hz)", frequency,
                                kMinFrequency, kMaxFrequency));
    if (!data) return fail("no data chunk");

    const size_t bytesPerSample = bits / 8;
    // Bits and channels were checked above, so the divisor is not zero. Leftover bytes are
    // dropped: 10 bytes of 16-bit stereo, at 4 bytes a frame, give 2 frames.
    const size_t frames = dataSize / (bytesPerSample * channels);
    const double seconds = static_cast<double>(frames) / frequency;
    // Tested before the sample buffer is allocated, so an overlong file costs no further memory.
    if (seconds > kMaxClipSeconds)
        return fail(fmt::format("{:.0f} seconds of sound is longer than the {:.0f} seconds a clip may last",
                                seconds, kMaxClipSeconds));
    std::vector<float> samples(frames * channels);
    for (size_t i = 0; i < samples.size(); ++i) {
        const uint8_t* p = data + i * bytesPerSample;
        // 8-bit WAV samples are unsigned around 128, so 0 becomes -1, 128 becomes 0 and 255 about
        // 0.99. 16-bit samples are signed, and -32768 becomes -1.
        samples[i] = bits == 8 ? (static_cast<float>(p[0]) - 128.0f) / 128.0f
                               : static_cast<float>(static_cast<int16_t>(U16(p))) / 32768.0f;
    }
    return Create(samples, channels, static_cast<int>(frequency));
}
