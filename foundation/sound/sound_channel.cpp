#include "foundation/sound/sound_channel.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "foundation/sound/decibel.h"

namespace Zenlo {

SoundChannel::SoundChannel(Node& node, AudioSource& source) : node(&node), source(&source) {}

std::string_view SoundChannel::ClipName() const {
    return clip ? std::string_view(clip->Name()) : std::string_view();
}

bool SoundChannel::Looping() const {
    AudioSource* s = source.Get();
    return s && s->loop;
}

void SoundChannel::RequestPlay(const Request& request) {
    if (!request.clip || !request.clip->Exception().empty()) return;
    Stop();
    baseVolume = volume = request.baseLevel;
    if (AudioSource* s = source.Get()) {
        s->loop = request.loop;
        s->pitch = request.pitch;
    }
    clip = request.clip;
    ++clip->referenceCount;
    playRequested = true;
    if (request.fadeInDuration > 0 && request.baseLevel > request.silenceDb) {
        fadeSpeed = (request.baseLevel - request.silenceDb) / request.fadeInDuration;
        fadedVolume = request.silenceDb;
    } else {
        fadeSpeed = 0;
        fadedVolume = request.baseLevel;
    }
    ApplyGain(fadedVolume + request.groupLevel);
    delay = request.delay;
    paused = request.startPaused;
    Update(0.0f, request.groupLevel, request.silenceDb);
    // `clip` is gone when the source could not start (an inactive node, no free voice).
    const float length = clip ? clip->Length() : 0.0f;
    estimatedEndTime = request.loop ? kLoopEnd : Time::UnscaledSinceStart() + length;
}

void SoundChannel::Update(float dt, float groupLevel, float silenceDb) {
    AudioSource* s = source.Get();
    if (paused || !s) return;
    if (playRequested) {
        const float before = delay;
        delay -= dt;
        if (before > 0 || clip->Loading()) return;
        playRequested = false;
        if (!clip->AudioClip()) {
            Stop();  // its load failed: it never plays, and the clip is not kept in use
            return;
        }
        s->clip.Set(clip->AudioClip());
        s->Play();
        playing = true;
    }
    if (!playing) return;

    if (fadeSpeed < 0) {
        fadedVolume = std::max(fadedVolume + fadeSpeed * dt, silenceDb);
        if (fadedVolume <= silenceDb) {
            Stop();
            return;
        }
    } else if (fadeSpeed > 0) {
        // The rise ends at the level asked for, not above it.
        fadedVolume = std::min(fadedVolume + fadeSpeed * dt, baseVolume);
        if (fadedVolume >= baseVolume) fadeSpeed = 0;
    }

    // A source reads as playing from Play on, so a source that no longer plays has ended, even a
    // clip shorter than one frame.
    if (!s->IsPlaying()) {
        Stop();
        return;
    }
    const float level = fadedVolume + groupLevel;
    if (level != volume) {
        volume = level;
        ApplyGain(level);
    }
}

void SoundChannel::Stop() {
    if (AudioSource* s = source.Get()) {
        s->Stop();
        s->clip.Set(nullptr);
    }
    if (clip) {
        --clip->referenceCount;
        clip.reset();
    }
    playRequested = playing = false;
}

void SoundChannel::FadeOut(float duration, float silenceDb) {
    // Nothing audible yet (a delayed or reserved start), no time or nothing above silence: stop now.
    if (!playing || duration <= 0 || baseVolume <= silenceDb) {
        Stop();
        return;
    }
    fadeSpeed = (silenceDb - baseVolume) / duration;
}

void SoundChannel::SetPitch(float pitch) {
    if (AudioSource* s = source.Get()) s->pitch = pitch;
}

void SoundChannel::Dispose() {
    Stop();
    if (Node* n = node.Get()) n->world().Destroy(n);
    node = nullptr;
    source = nullptr;
}

void SoundChannel::ApplyGain(float level) {
    if (AudioSource* s = source.Get()) s->volume = FromDecibel(level);
}

}  // namespace Zenlo
