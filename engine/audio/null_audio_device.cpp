/*
 * Keeps playback time without sound by turning elapsed seconds into sample frames and having the
 * mixer skip that many. It works on the thread that calls Advance and does nothing before Open or
 * after Close.
 */
#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"

namespace {
class NullAudioDevice final : public AudioDevice {
public:
    bool Open(AudioMixer& mixer, const AudioConfiguration& config) override {
        mixer_ = &mixer;
        config_ = config;
        carry_ = 0;
        return true;
    }
    void Close() override { mixer_ = nullptr; }

    void Advance(double seconds) override {
        if (!mixer_ || seconds <= 0) return;
        // Whole frames only; the fraction carries over so long runs keep exact time.
        double frames = seconds * AudioClip::kSampleRate + carry_;
        // At 0.0167 s a frame, 801.6 gives 801 and carries 0.6; the next frame's 802.2 gives 802
        // and carries 0.2.
        auto whole = static_cast<int64_t>(frames);
        carry_ = frames - static_cast<double>(whole);
        while (whole > 0) {
            // The mixer locks per call, so a long step is split: 2500 frames go as 1024, 1024 and
            // 452.
            int chunk = static_cast<int>(std::min<int64_t>(whole, kChunkFrames));
            mixer_->Skip(chunk);  // nobody hears it: only the voices' positions matter
            whole -= chunk;
        }
    }

    AudioConfiguration Configuration() const override { return config_; }

private:
    static constexpr int kChunkFrames = 1024;
    AudioMixer* mixer_ = nullptr;
    AudioConfiguration config_;
    double carry_ = 0;
};
}  // namespace

std::unique_ptr<AudioDevice> MakeNullAudioDevice() {
    return std::make_unique<NullAudioDevice>();
}
