/*
 * Keeps clips in a name map that owns them and in a recency list of raw pointers. Both hold the
 * same clips, and each clip stores its list position so that it can be moved or removed there
 * without a search. Load enters a clip with its pending result, Update turns that result into
 * audio or an error and then evicts, and Unload is where clips leave both containers.
 */
#include "foundation/sound/sound_clip_manager.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace Zenlo {

SoundClipManager::SoundClipManager(std::string rootPath, int32_t cacheSize)
    : cacheSize(cacheSize), rootPath(std::move(rootPath)) {}

std::shared_ptr<SoundClip> SoundClipManager::Load(std::string_view name, bool useNativeAudio) {
    if (auto it = clips.find(name); it != clips.end()) {
        SoundClip& clip = *it->second;
        // Splicing relinks the node in place, so the stored ListNode stays valid.
        rankedClips.splice(rankedClips.begin(), rankedClips, clip.ListNode);
        return it->second;
    }
    auto clip = std::make_shared<SoundClip>(std::string(name), useNativeAudio);
    // Resources load synchronously; the result is handed over on the next Update, as the
    // completion of an asynchronous load would be.
    clip->loadRequest = Resources::Load<AudioClip>(rootPath + clip->Name());
    rankedClips.push_front(clip.get());
    clip->ListNode = rankedClips.begin();
    clips.emplace(clip->Name(), clip);
    return clip;
}

void SoundClipManager::Update() {
    for (SoundClip* clip : rankedClips) {
        // An engaged request that holds null is a failed load; an empty optional means there is
        // nothing to take. A failed clip stays cached with its error, so asking again does not
        // retry until it is unloaded.
        if (!clip->loadRequest) continue;
        std::shared_ptr<AudioClip> audio = std::move(*clip->loadRequest);
        clip->loadRequest.reset();
        if (audio) {
            clip->SetAudio(std::move(audio));
        } else {
            clip->SetException("can't load asset name=" + clip->Name());
            Log::Error(clip->Exception());
        }
    }
    // Least recently requested first; clips in use or still loading stay, even beyond the size.
    auto it = rankedClips.end();
    // With size 2 and recency C, B, A where A is in use, A is passed over, B is unloaded, the
    // count reaches 2 and C is not examined.
    while (it != rankedClips.begin() && clips.size() > static_cast<size_t>(cacheSize)) {
        auto current = std::prev(it);
        SoundClip* clip = *current;
        if (clip->referenceCount <= 0 && !clip->Loading())
            Unload(*clip);  // erases `current` only; `it` stays valid
        else
            it = current;
    }
}

void SoundClipManager::UnloadUnused() {
    for (auto it = rankedClips.begin(); it != rankedClips.end();) {
        SoundClip* clip = *it++;
        if (clip->referenceCount <= 0 && !clip->Loading()) Unload(*clip);
    }
}

void SoundClipManager::TryUnload(std::string_view name) {
    auto it = clips.find(name);
    if (it == clips.end()) return;
    SoundClip& clip = *it->second;
    --clip.referenceCount;
    if (clip.referenceCount <= 0 && !clip.Loading()) Unload(clip);
}

void SoundClipManager::Clear() {
    while (!rankedClips.empty()) Unload(*rankedClips.front());
}

bool SoundClipManager::IsClipLoading(std::string_view name) const {
    const SoundClip* clip = Find(name);
    return clip && clip->Loading();
}

bool SoundClipManager::IsAnyClipLoading(std::span<const std::string> names) const {
    for (const auto& name : names)
        if (IsClipLoading(name)) return true;
    return false;
}

float SoundClipManager::GetClipLength(std::string_view name) const {
    const SoundClip* clip = Find(name);
    return clip ? clip->Length() : 0.0f;
}

// The clip object can outlive this call in other hands; dropping the audio here means such a
// holder no longer finds any in it.
void SoundClipManager::Unload(SoundClip& clip) {
    rankedClips.erase(clip.ListNode);
    clip.SetAudio(nullptr);
    clip.loadRequest.reset();
    clips.erase(clips.find(clip.Name()));  // may destroy `clip`
}

const SoundClip* SoundClipManager::Find(std::string_view name) const {
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : it->second.get();
}

}  // namespace Zenlo
