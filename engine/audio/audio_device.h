#pragma once
// Where the mix goes: the SDL output device, whose own thread pulls buffers from the mixer, or the
// null device, which mixes the frame's real time into nothing so playback time runs as with sound.
#include <memory>

#include "engine/audio/audio_settings.h"

class AudioMixer;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// Starts pulling from `mixer`; false (logged) when the device does not open.
    virtual bool Open(AudioMixer& mixer, const AudioConfiguration& config) = 0;
    virtual void Close() = 0;
    /// `seconds` of real time have passed; a device without its own clock mixes that much now.
    virtual void Advance(double seconds) { (void)seconds; }
    /// What the device granted.
    virtual AudioConfiguration Configuration() const = 0;
};

std::unique_ptr<AudioDevice> MakeNullAudioDevice();
std::unique_ptr<AudioDevice> MakeSdlAudioDevice();
