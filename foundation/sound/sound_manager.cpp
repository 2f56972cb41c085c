/*
 * Routes sound requests by name to a free or replaceable channel and hands that channel a clip
 * from the cache. Effects choose among their channels by name and expected end; music alternates
 * between two, with nextBgmChannelIndex naming the one the next switch will use. ManualStart must
 * come first: until then, and after Dispose, the null clipManager makes requests do nothing.
 * ManualUpdate then has to run regularly, since it delivers loaded clips, advances the fades and
 * releases reserved music.
 */
#include "foundation/sound/sound_manager.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"

namespace Zenlo {

namespace {
Ref<SoundManager>& InstanceRef() {
    static Ref<SoundManager> instance;
    return instance;
}
}  // namespace

SoundManager* SoundManager::Instance() {
    return InstanceRef().Get();
}

void SoundManager::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("seChannelCount", seChannelCount);
    v("masterVolume", masterVolume);
    v("bgmVolume", bgmVolume);
    v("seVolume", seVolume);
    v("muted", muted);
    v("assetRootPath", assetRootPath);
    v("silenceDb", silenceDb);
    v("clipCacheSize", clipCacheSize);
}

void SoundManager::OnDestroy() {
    Dispose();
    if (InstanceRef().Get() == this) InstanceRef() = nullptr;
}

const SoundManager::Channel* SoundManager::CurrentBgmChannel() const {
    // The index names the channel for the next request, so the other one got the latest: with
    // index 0 the current channel is 1. A reservation counts as current as soon as it is made.
    return bgmChannels.empty() ? nullptr : &bgmChannels[1 - nextBgmChannelIndex];
}

bool SoundManager::BgmPlaying() const {
    for (const Channel& c : bgmChannels)
        if (c.Playing()) return true;
    return false;
}

bool SoundManager::BgmLooping() const {
    const Channel* current = CurrentBgmChannel();
    return current && current->Playing() && current->Looping();
}

std::string_view SoundManager::BgmName() const {
    const Channel* current = CurrentBgmChannel();
    return current ? current->ClipName() : std::string_view();
}

SoundManager::Channel SoundManager::MakeChannel(std::string name) {
    Node* child = world().CreateNode(std::move(name), node());
    AudioSource* source = child->AddComponent<AudioSource>();
    source->playOnAwake = false;
    return Channel(*child, *source);
}

void SoundManager::ManualStart() {
    if (clipManager) {
        Log::Warning("SoundManager.ManualStart: already started");
        return;
    }
    bgmChannels.reserve(2);
    for (int i = 0; i < 2; ++i) bgmChannels.push_back(MakeChannel("BgmChannel" + std::to_string(i)));
    seChannels.reserve(std::max(seChannelCount, 0));
    for (int i = 0; i < seChannelCount; ++i)
        seChannels.push_back(MakeChannel("SeChannel" + std::to_string(i)));
    std::string root = assetRootPath.empty() ? std::string() : assetRootPath + "/";
    clipManager = std::make_unique<ClipManager>(std::move(root), clipCacheSize);
    nextBgmChannelIndex = 0;
    bgmReserved = false;
    InstanceRef() = this;
}

void SoundManager::ManualUpdate(float deltaTime) {
    if (!clipManager) return;
    clipManager->Update();
    for (Channel& c : seChannels) c.Update(deltaTime, masterVolume + seVolume, silenceDb);
    for (Channel& c : bgmChannels) c.Update(deltaTime, masterVolume + bgmVolume, silenceDb);
    // The channel that held the music when the reservation was made has gone quiet.
    if (bgmReserved && !bgmChannels[nextBgmChannelIndex].Busy()) {
        // SetPaused only lifts the flag; since the channels were already updated above, the
        // reserved music begins on the next ManualUpdate at the earliest.
        bgmChannels[1 - nextBgmChannelIndex].SetPaused(false);
        bgmReserved = false;
    }
}

bool SoundManager::IsSilent(float volume, float groupVolume) const {
    // Levels in decibels add up: -10 master, -20 group and -50 requested give -80, which at a
    // floor of -80 is dropped.
    return muted || masterVolume + groupVolume + volume <= silenceDb;
}

int32_t SoundManager::PlaySe(std::string_view name, float volume, bool loop, bool stopSame, float pitch,
                             float delay, bool useNativeAudio) {
    if (!clipManager || IsSilent(volume, seVolume)) return NotPlayed;
    // The scan does not stop at the first free channel, because with stopSame a later one may
    // already hold this name and is then preferred, so the effect restarts instead of doubling.
    // Failing both, the busy channel due to end first is taken: ends at 5.0, 3.2 and infinity give
    // index 1.
    int32_t chosen = -1;
    int32_t earliest = -1;
    for (int32_t i = 0; i < static_cast<int32_t>(seChannels.size()); ++i) {
        Channel& c = seChannels[i];
        if (!c.Busy()) {
            if (chosen < 0) chosen = i;
            continue;
        }
        if (stopSame && c.ClipName() == name) {
            c.Stop();
            chosen = i;
            break;
        }
        if (earliest < 0 || c.EstimatedEndTime() < seChannels[earliest].EstimatedEndTime()) earliest = i;
    }
    // A loop's end is infinitely far: it is never taken over.
    if (chosen < 0 && earliest >= 0 && seChannels[earliest].EstimatedEndTime() != Channel::kLoopEnd)
        chosen = earliest;
    if (chosen < 0) return NotPlayed;
    seChannels[chosen].RequestPlay({.clip = clipManager->Load(name, useNativeAudio),
                                    .baseLevel = volume,
                                    .groupLevel = seVolume + masterVolume,
                                    .loop = loop,
                                    .pitch = pitch,
                                    .delay = delay,
                                    .silenceDb = silenceDb});
    return chosen;
}

void SoundManager::PlayBgm(std::string_view name, float volume, bool loop, float fadeOutDuration,
                           float fadeInDuration, float overlapDuration, bool ignoreSame) {
    if (!clipManager || IsSilent(volume, bgmVolume)) return;
    if (ignoreSame && name == BgmName()) return;
    SwitchBgm(name, volume, loop, fadeOutDuration, fadeInDuration, overlapDuration);
}

void SoundManager::SwitchBgm(std::string_view name, float volume, bool loop, float fadeOutDuration,
                             float fadeInDuration, float overlapDuration) {
    const bool reserved = overlapDuration == OverlapDurationUntilEnd;
    if (reserved) {
        bgmReserved = true;
        // The infinite value would make an endless delay below. With both at zero the delay is 0,
        // and startPaused holds the music back instead; the current channel is left to play out.
        overlapDuration = 0;
        fadeOutDuration = 0;
    } else {
        bgmReserved = false;
        Channel& current = bgmChannels[1 - nextBgmChannelIndex];
        if (current.Busy()) {
            current.FadeOut(fadeOutDuration, silenceDb);
        } else {
            // Nothing is left to fade, so waiting for it would only add silence. A negative
            // overlap is kept, as it asks for a gap: -1 gives a delay of 0 - (-1) = 1 second.
            fadeOutDuration = 0;
            if (overlapDuration > 0) overlapDuration = 0;
        }
    }
    if (!name.empty()) {
        // A 2 second fade with 0.5 overlap starts the new music after 1.5 seconds. The target
        // channel may still be fading from an earlier switch; RequestPlay stops that, so two quick
        // switches cut the oldest music off.
        bgmChannels[nextBgmChannelIndex].RequestPlay({.clip = clipManager->Load(name, false),
                                                      .baseLevel = volume,
                                                      .groupLevel = bgmVolume + masterVolume,
                                                      .loop = loop,
                                                      .pitch = 1,
                                                      .delay = fadeOutDuration - overlapDuration,
                                                      .fadeInDuration = fadeInDuration,
                                                      .startPaused = reserved,
                                                      .silenceDb = silenceDb});
    }
    // Flips for an empty name too: the fading music is then no longer current, so BgmName stops
    // reading its channel and ignoreSame no longer compares against it.
    nextBgmChannelIndex = 1 - nextBgmChannelIndex;
}

void SoundManager::ReserveBgm(std::string_view name, float volume, bool loop, float fadeInDuration,
                              bool ignoreSame) {
    PlayBgm(name, volume, loop, 0, fadeInDuration, OverlapDurationUntilEnd, ignoreSame);
}

void SoundManager::StopBgm(float fadeDuration) {
    if (!clipManager) return;
    // Goes past PlayBgm, whose silence check would keep a muted manager from stopping its music.
    SwitchBgm({}, 0, false, fadeDuration, 0, 0);
}

// NotPlayed is negative and fails the index check, so a result of PlaySe can be passed on
// unchecked.
void SoundManager::StopSe(int32_t channelIndex, float fadeDuration) {
    if (ValidSeIndex(channelIndex)) seChannels[channelIndex].FadeOut(fadeDuration, silenceDb);
}

void SoundManager::StopSe(std::string_view name, float fadeDuration) {
    for (Channel& c : seChannels)
        if (c.ClipName() == name) c.FadeOut(fadeDuration, silenceDb);
}

void SoundManager::StopAllLoopSe() {
    for (Channel& c : seChannels)
        if (c.Looping()) c.Stop();
}

void SoundManager::StopAllSe() {
    for (Channel& c : seChannels) c.Stop();
}

void SoundManager::StopAll(bool immediately) {
    StopBgm(immediately ? 0.0f : 0.5f);
    StopAllSe();
}

void SoundManager::SetSePitch(int32_t channelIndex, float pitch) {
    if (ValidSeIndex(channelIndex)) seChannels[channelIndex].SetPitch(pitch);
}

void SoundManager::SetSeVolume(int32_t channelIndex, float volume) {
    if (ValidSeIndex(channelIndex)) seChannels[channelIndex].SetFadedVolume(volume);
}

void SoundManager::Preload(std::string_view name, bool useNativeAudio) {
    // Load leaves referenceCount alone, so a preloaded clip that no channel has taken up can be
    // evicted once the cache is over its size.
    if (clipManager) clipManager->Load(name, useNativeAudio);
}

void SoundManager::Preload(std::span<const std::string> names, bool useNativeAudio) {
    for (const auto& name : names) Preload(name, useNativeAudio);
}

void SoundManager::UnloadUnused() {
    if (clipManager) clipManager->UnloadUnused();
}

bool SoundManager::IsClipLoading(std::string_view name) const {
    return clipManager && clipManager->IsClipLoading(name);
}

bool SoundManager::IsAnyClipLoading(std::span<const std::string> names) const {
    return clipManager && clipManager->IsAnyClipLoading(names);
}

void SoundManager::Dispose() {
    // Channels are disposed before the cache is cleared, so none is left using a clip whose audio
    // is taken away. Resetting clipManager lets ManualStart run again.
    for (Channel& c : bgmChannels) c.Dispose();
    for (Channel& c : seChannels) c.Dispose();
    bgmChannels.clear();
    seChannels.clear();
    if (clipManager) clipManager->Clear();
    clipManager.reset();
    bgmReserved = false;
}

}  // namespace Zenlo
