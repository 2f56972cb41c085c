#pragma once
// The world's audio: the mixer of every source's voices and the output it plays to. The output is
// chosen at start: the SDL device, or the null device for headless runs, which still advances
// playback by each frame's real time. Until Start, the null device runs.
#include <memory>
#include <vector>

#include "engine/audio/audio_settings.h"
#include "engine/core/world.h"

class AudioMixer;
class AudioDevice;
class AudioSource;

enum class AudioOutput { Null, Device };

class AudioSystem final : public WorldSystem {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// Opens `output` (closing the current one). A device that does not open falls back to the
    /// null device, so playback still keeps time.
    void Start(AudioOutput output, const AudioConfiguration& config = {});
    /// The output in use (Null after a failed Device start).
    AudioOutput Output() const { return output_; }
    /// Closes and reopens the output asked for at Start with `config`; voices play on.
    bool Reset(const AudioConfiguration& config);
    AudioConfiguration Configuration() const;

    void OnPhase(WorldPhase phase) override;

    AudioMixer& Mixer() { return *mixer_; }
    // Registration, by sources while they are enabled.
    void AddSource(AudioSource* source);
    void RemoveSource(AudioSource* source);

private:
    bool Open(AudioOutput output, const AudioConfiguration& config);

    World& world_;
    std::unique_ptr<AudioMixer> mixer_;
    std::unique_ptr<AudioDevice> device_;
    AudioOutput requested_ = AudioOutput::Null;
    AudioOutput output_ = AudioOutput::Null;
    std::vector<AudioSource*> sources_;
};
