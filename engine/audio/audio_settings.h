#pragma once
// The output device's configuration, and its reset (after a full-screen advert the platform may
// have taken the output away; closing and reopening it brings sound back).

struct AudioConfiguration {
    /// Samples per second of the mixer; fixed at AudioClip::kSampleRate.
    int sampleRate = 48000;
    int speakerChannels = 2;
    /// Sample frames per device buffer: the output latency.
    int dspBufferSize = 1024;
};

class AudioSettings {
public:
    /// The configuration of the current world's output.
    static AudioConfiguration GetConfiguration();
    /// Closes and reopens the current world's output with `config`; what was playing goes on.
    /// False when the device did not reopen (the null device then keeps playback time).
    static bool Reset(const AudioConfiguration& config);
};
