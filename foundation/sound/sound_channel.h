#pragma once
// One playback channel of the sound manager: an audio source on its own child node, with a start
// delay, a fade in decibels per second and the group level added on top.
#include <limits>
#include <memory>
#include <string_view>

#include "engine/core/object.h"
#include "foundation/sound/sound_clip.h"

class AudioSource;
class Node;

namespace Zenlo {

class SoundChannel {
public:
    /// EstimatedEndTime of a loop.
    static constexpr double kLoopEnd = std::numeric_limits<double>::infinity();

    struct Request {
        std::shared_ptr<SoundClip> clip;
        /// dB asked for.
        float baseLevel = 0;
        /// dB of the master and group volumes, added to the channel's level.
        float groupLevel = 0;
        bool loop = false;
        float pitch = 1;
        /// Seconds before the start.
        float delay = 0;
        /// Seconds of the rise from silence; 0 starts at the base level.
        float fadeInDuration = 0;
        /// A paused request waits until SetPaused(false).
        bool startPaused = false;
        float silenceDb = -80;
    };

    SoundChannel(Node& node, AudioSource& source);

    bool Playing() const { return playing; }
    const std::shared_ptr<SoundClip>& Clip() const { return clip; }
    /// dB asked for by the last request.
    float BaseVolume() const { return baseVolume; }
    /// dB last applied to the source (group level included).
    float Volume() const { return volume; }
    /// Unscaled seconds since start at which the sound should end; +infinity for a loop.
    double EstimatedEndTime() const { return estimatedEndTime; }
    bool Busy() const { return playRequested || playing; }
    /// "" when the channel holds no clip.
    std::string_view ClipName() const;
    bool Looping() const;
    bool Paused() const { return paused; }
    AudioSource* Source() const { return source.Get(); }

    /// Stops what plays and starts `request` (at once when its clip is loaded and it has no delay).
    void RequestPlay(const Request& request);
    /// One step of `dt` seconds: start when due, fade, apply the level, notice the end.
    void Update(float dt, float groupLevel, float silenceDb);
    /// Stops at once and releases the clip.
    void Stop();
    /// Fades from the base level to silence over `duration` seconds, then stops.
    void FadeOut(float duration, float silenceDb);
    void SetPaused(bool value) { paused = value; }
    void SetPitch(float pitch);
    /// Sets the level before the group volumes, in dB.
    void SetFadedVolume(float value) { fadedVolume = value; }
    /// Stops and destroys the channel's node.
    void Dispose();

private:
    void ApplyGain(float level);

    Ref<Node> node;
    Ref<AudioSource> source;
    std::shared_ptr<SoundClip> clip;
    bool playing = false;
    bool playRequested = false;
    bool paused = false;
    float baseVolume = 0;
    float volume = 0;
    float delay = 0;
    float fadeSpeed = 0;
    float fadedVolume = 0;
    double estimatedEndTime = 0;
};

}  // namespace Zenlo
