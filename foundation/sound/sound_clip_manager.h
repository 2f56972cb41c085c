#pragma once
// The sound manager's clip cache: clips by name, loaded on first request, kept while channels use
// them and evicted least recently requested first once the cache holds more than its size.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "foundation/sound/sound_clip.h"

namespace Zenlo {

class SoundClipManager {
public:
    SoundClipManager(std::string rootPath, int32_t cacheSize);
    SoundClipManager(const SoundClipManager&) = delete;
    SoundClipManager& operator=(const SoundClipManager&) = delete;

    /// The cached clip (moved to the front of the recency list) or a new one whose load starts now.
    std::shared_ptr<SoundClip> Load(std::string_view name, bool useNativeAudio);
    /// Takes finished loads, then evicts unreferenced clips beyond the cache size. Once per frame.
    void Update();
    /// Unloads every unreferenced clip that is not loading.
    void UnloadUnused();
    /// Drops one reference; unloads the clip when nothing uses it any more.
    void TryUnload(std::string_view name);
    /// Unloads everything, in use or not.
    void Clear();

    bool IsClipLoading(std::string_view name) const;
    bool IsAnyClipLoading(std::span<const std::string> names) const;
    /// Seconds; 0 when the clip is not cached or not loaded.
    float GetClipLength(std::string_view name) const;
    size_t Count() const { return clips.size(); }
    /// Clips from the most to the least recently requested.
    const std::list<SoundClip*>& RankedClips() const { return rankedClips; }

private:
    void Unload(SoundClip& clip);
    const SoundClip* Find(std::string_view name) const;

    std::map<std::string, std::shared_ptr<SoundClip>, std::less<>> clips;
    std::list<SoundClip*> rankedClips;
    int32_t cacheSize;
    std::string rootPath;
};

}  // namespace Zenlo
