/*
 * Joins the mixer to an output and to the world's frame. In the input phase the device is told how
 * much real time passed and ended voices give up their clips; after late update the listener's
 * volume and the settings of the registered sources go to the mixer. Voices live in the mixer and
 * not in the device, so changing the output does not lose them. AudioSettings reaches the same
 * system through the current world.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

static_assert(AudioConfiguration{}.sampleRate == AudioClip::kSampleRate,
              "the default configuration is the mixer's");

namespace {
// Before the input modules: sounds that ended during the last frame read as ended in this one.
constexpr int kAdvanceOrder = -100;
// After every update and late update: volume and pitch changes of this frame reach the voices.
constexpr int kSyncOrder = 1000;
}  // namespace

AudioSystem::AudioSystem(World& world) : world_(world), mixer_(std::make_unique<AudioMixer>()) {
    // Open leaves a device in place whatever its result, so OnPhase and Configuration use it
    // without a null check.
    Open(AudioOutput::Null, {});
    world_.Subscribe(WorldPhase::Input, this, kAdvanceOrder);
    world_.Subscribe(WorldPhase::AfterLateUpdate, this, kSyncOrder);
}

AudioSystem::~AudioSystem() {
    // Phases are cut off first, then the device is closed while the mixer still exists, because an
    // open output holds a plain pointer to it.
    world_.Unsubscribe(this);
    if (device_) device_->Close();
    device_.reset();
}

void AudioSystem::Start(AudioOutput output, const AudioConfiguration& config) {
    // Kept apart from output_, which turns to Null after a fallback: a later Reset then tries the
    // real device again.
    requested_ = output;
    Open(output, config);
}

bool AudioSystem::Open(AudioOutput output, const AudioConfiguration& requestedConfig) {
    AudioConfiguration config = requestedConfig;
    if (config.sampleRate != AudioClip::kSampleRate || config.speakerChannels != AudioMixer::kChannels) {
        Log::Warning("Audio: the mixer runs at {} Hz in stereo; {} Hz with {} channels is not used",
                     AudioClip::kSampleRate, config.sampleRate, config.speakerChannels);
        // Corrected rather than refused, so the buffer size is the one setting a caller can vary:
        // a request for 44100 Hz is warned about and opened at 48000.
        config.sampleRate = AudioClip::kSampleRate;
        config.speakerChannels = AudioMixer::kChannels;
    }
    // The old output closes before the new one opens; with two pulling from the mixer at once,
    // voices would advance twice as fast.
    if (device_) device_->Close();
    device_.reset();
    if (output == AudioOutput::Device) {
        auto device = MakeSdlAudioDevice();
        if (device->Open(*mixer_, config)) {
            device_ = std::move(device);
            output_ = AudioOutput::Device;
            return true;
        }
    }
    device_ = MakeNullAudioDevice();
    device_->Open(*mixer_, config);
    output_ = AudioOutput::Null;
    // The null device counts as success just when it was asked for; as a fallback it gives false.
    return output == AudioOutput::Null;
}

bool AudioSystem::Reset(const AudioConfiguration& config) {
    return Open(requested_, config);
}

AudioConfiguration AudioSystem::Configuration() const {
    return device_->Configuration();
}

void AudioSystem::OnPhase(WorldPhase phase) {
    if (phase == WorldPhase::Input) {
        // Advancing comes before releasing, so a voice that runs out in this step frees its clip
        // and slot in the same frame.
        device_->Advance(Time::UnscaledDeltaTime());
        mixer_->ReleaseEnded();
    } else if (phase == WorldPhase::AfterLateUpdate) {
        mixer_->SetMasterGain(AudioListener::Volume());
        for (AudioSource* source : sources_) source->ApplyParameters(*mixer_);
    }
}

void AudioSystem::AddSource(AudioSource* source) {
    // A source listed twice would have its parameters applied twice a frame.
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::RemoveSource(AudioSource* source) {
    std::erase(sources_, source);
}

AudioConfiguration AudioSettings::GetConfiguration() {
    World* world = World::Current();
    AudioSystem* audio = world ? world->FindSystem<AudioSystem>() : nullptr;
    return audio ? audio->Configuration() : AudioConfiguration{};
}

bool AudioSettings::Reset(const AudioConfiguration& config) {
    World* world = World::Current();
    if (!world) {
        Log::Warning("AudioSettings.Reset: there is no world, so no audio output to reset");
        return false;
    }
    return world->System<AudioSystem>().Reset(config);
}
