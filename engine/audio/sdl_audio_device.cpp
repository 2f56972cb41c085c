/*
 * Plays the mix through SDL, whose audio thread calls back for each buffer and has the mixer fill
 * it. Open starts the audio subsystem, opens the device and unpauses it; Close undoes whatever
 * part of that was done, so it also serves failed opens, reopening and destruction. The mixer is
 * passed as a plain pointer and must outlive the open device.
 */
#include <SDL.h>

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"

namespace {
class SdlAudioDevice final : public AudioDevice {
public:
    ~SdlAudioDevice() override { Close(); }

    bool Open(AudioMixer& mixer, const AudioConfiguration& config) override {
        Close();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warning("Audio: SDL audio did not start ({}); playing without sound", SDL_GetError());
            return false;
        }
        // SDL counts subsystem starts, so this one has to be matched by exactly one quit in Close.
        subsystem_ = true;
        SDL_AudioSpec want{};
        want.freq = AudioClip::kSampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = AudioMixer::kChannels;
        // Limited before narrowing to 16 bits: 100000 becomes 8192 instead of wrapping to 34464.
        want.samples = static_cast<Uint16>(std::clamp(config.dspBufferSize, 64, 8192));
        want.callback = &SdlAudioDevice::Callback;
        want.userdata = &mixer;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts our rate and format to whatever the hardware takes.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            Log::Warning("Audio: no output device opened ({}); playing without sound", SDL_GetError());
            Close();
            return false;
        }
        config_ = config;
        // Reports what SDL granted, which may differ from the request, as with a clamped buffer
        // size.
        config_.sampleRate = have.freq;
        config_.speakerChannels = have.channels;
        config_.dspBufferSize = have.samples;
        // SDL opens devices paused; callbacks start to pull from the mixer here.
        SDL_PauseAudioDevice(device_, 0);
        Log::Info("Audio: \"{}\" output, {} Hz, {} frames per buffer", SDL_GetCurrentAudioDriver(), have.freq,
                  have.samples);
        return true;
    }

    void Close() override {
        // The device goes before its subsystem. Once this call returns, the callback no longer
        // runs and the mixer may be destroyed.
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        device_ = 0;
        if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }

    AudioConfiguration Configuration() const override { return config_; }

private:
    static void Callback(void* userdata, Uint8* stream, int length) {
        auto* mixer = static_cast<AudioMixer*>(userdata);
        // SDL gives the length in bytes, and a stereo float frame takes 8: a buffer of 8192 bytes
        // is 1024 frames.
        mixer->Mix(reinterpret_cast<float*>(stream),
                   length / static_cast<int>(sizeof(float) * AudioMixer::kChannels));
    }

    SDL_AudioDeviceID device_ = 0;
    bool subsystem_ = false;
    AudioConfiguration config_;
};
}  // namespace

std::unique_ptr<AudioDevice> MakeSdlAudioDevice() {
    return std::make_unique<SdlAudioDevice>();
}
