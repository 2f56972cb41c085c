#pragma once
// One named clip of the sound manager's cache, shared by the channels that play it.
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>

class AudioClip;

namespace Zenlo {

class SoundClip {
public:
    SoundClip(std::string name, bool useNativeAudio)
        : useNativeAudio(useNativeAudio), name_(std::move(name)) {}

    /// Channels currently using the clip.
    int32_t referenceCount = 0;
    /// The pending load; its result is taken by the cache's next update.
    std::optional<std::shared_ptr<::AudioClip>> loadRequest;
    /// Recorded only: the desktop and headless builds have one audio path.
    bool useNativeAudio;
    /// Place in the cache's recency list.
    std::list<SoundClip*>::iterator ListNode;

    const std::string& Name() const { return name_; }
    /// The load error, "" when none.
    const std::string& Exception() const { return exception_; }
    /// The loaded audio; null until loaded.
    const std::shared_ptr<::AudioClip>& AudioClip() const { return audio_; }
    bool Loading() const { return !audio_ && exception_.empty(); }
    /// Seconds; 0 while not loaded.
    float Length() const;
    bool Referenced() const { return referenceCount > 0; }

    void SetAudio(std::shared_ptr<::AudioClip> audio) { audio_ = std::move(audio); }
    void SetException(std::string message) { exception_ = std::move(message); }

private:
    std::string name_;
    std::string exception_;
    std::shared_ptr<::AudioClip> audio_;
};

}  // namespace Zenlo
