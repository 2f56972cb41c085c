#pragma once
// Named sound effects and music on a fixed set of channels: two music channels for cross-fades and
// `seChannelCount` effect channels, with clips from a reference-counted cache. Every level is in
// decibels and becomes a linear gain only on the channel. The system service starts it and drives
// it every frame.
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "foundation/sound/sound_channel.h"
#include "foundation/sound/sound_clip.h"
#include "foundation/sound/sound_clip_manager.h"

namespace Zenlo {

class SoundManager final : public Component {
public:
    using Channel = SoundChannel;
    using Clip = SoundClip;
    using ClipManager = SoundClipManager;

    /// What PlaySe returns when nothing was played.
    static constexpr int32_t NotPlayed = -2147483647;
    /// Overlap value of a reservation: the new music starts when the current music ends.
    static constexpr float OverlapDurationUntilEnd = -std::numeric_limits<float>::infinity();

    /// The started manager; null before ManualStart and after destruction.
    static SoundManager* Instance();

    /// Number of effect channels made by ManualStart.
    int32_t seChannelCount = 4;
    /// Resource folder of the clips ("" for the resource root).
    std::string assetRootPath;
    /// dB treated as silence: the floor of fades and the threshold under which requests are dropped.
    float silenceDb = -80.0f;
    /// Clips kept before unreferenced ones are evicted.
    int32_t clipCacheSize = 32;

    void Fields(FieldVisitor& v) override;
    void OnDestroy() override;

    bool Muted() const { return muted; }
    /// While muted nothing new is played; what plays goes on.
    void SetMuted(bool value) { muted = value; }
    /// dB added to every channel.
    float MasterVolume() const { return masterVolume; }
    void SetMasterVolume(float value) { masterVolume = value; }
    /// dB added to the effect channels.
    float SeVolume() const { return seVolume; }
    void SetSeVolume(float value) { seVolume = value; }
    /// dB added to the music channels.
    float BgmVolume() const { return bgmVolume; }
    void SetBgmVolume(float value) { bgmVolume = value; }
    bool BgmPlaying() const;
    bool BgmLooping() const;
    /// Clip name of the current music, "" when none.
    std::string_view BgmName() const;

    /// Makes the channels and the clip cache and becomes the Instance. Called once.
    void ManualStart();
    /// `deltaTime`: unscaled seconds of the frame, capped at the maximum frame time.
    void ManualUpdate(float deltaTime);

    /// Plays an effect; returns its channel index, or NotPlayed. `volume` in dB, `delay` in seconds.
    int32_t PlaySe(std::string_view name, float volume = 0, bool loop = false, bool stopSame = true,
                   float pitch = 1, float delay = 0, bool useNativeAudio = false);
    /// Switches the music: the current music fades out over `fadeOutDuration` seconds and the new one
    /// starts `overlapDuration` seconds before that fade ends (OverlapDurationUntilEnd: after the
    /// current music has ended by itself).
    void PlayBgm(std::string_view name, float volume = 0, bool loop = true, float fadeOutDuration = 0.5f,
                 float fadeInDuration = 0, float overlapDuration = 0, bool ignoreSame = true);
    /// Queues music to start when the current music ends.
    void ReserveBgm(std::string_view name, float volume = 0, bool loop = true, float fadeInDuration = 0,
                    bool ignoreSame = true);
    void StopBgm(float fadeDuration = 0.5f);
    void StopSe(int32_t channelIndex, float fadeDuration = 0);
    /// Fades out every effect channel playing `name`.
    void StopSe(std::string_view name, float fadeDuration = 0);
    void StopAllLoopSe();
    void StopAllSe();
    void StopAll(bool immediately = false);
    void SetSePitch(int32_t channelIndex, float pitch);
    /// `volume` in dB, before the group volumes.
    void SetSeVolume(int32_t channelIndex, float volume);

    void Preload(std::string_view name, bool useNativeAudio = false);
    void Preload(std::span<const std::string> names, bool useNativeAudio = false);
    void UnloadUnused();
    bool IsClipLoading(std::string_view name) const;
    bool IsAnyClipLoading(std::span<const std::string> names) const;

    /// Releases every channel (and its node) and every cached clip.
    void Dispose();

    std::span<const Channel> SeChannels() const { return seChannels; }
    std::span<const Channel> BgmChannels() const { return bgmChannels; }
    /// Null before ManualStart.
    const ClipManager* GetClipManager() const { return clipManager.get(); }

private:
    Channel MakeChannel(std::string name);
    /// The music steps shared by PlayBgm and StopBgm ("" only fades the current music out).
    void SwitchBgm(std::string_view name, float volume, bool loop, float fadeOutDuration,
                   float fadeInDuration, float overlapDuration);
    const Channel* CurrentBgmChannel() const;
    bool IsSilent(float volume, float groupVolume) const;
    bool ValidSeIndex(int32_t index) const {
        return index >= 0 && index < static_cast<int32_t>(seChannels.size());
    }

    float masterVolume = 0;
    float bgmVolume = 0;
    float seVolume = 0;
    bool muted = false;
    std::vector<Channel> seChannels;
    std::vector<Channel> bgmChannels;
    int32_t nextBgmChannelIndex = 0;
    std::unique_ptr<ClipManager> clipManager;
    bool bgmReserved = false;
};

}  // namespace Zenlo
