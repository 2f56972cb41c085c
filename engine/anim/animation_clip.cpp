/*
 * Turns clip JSON into sorted keyframe tracks and samples those tracks at a given time. Parse
 * checks the document through one AnimJson::Reader, collects keys with ReadKeys, then sorts them
 * and stretches the clip length to cover them. Both SampleKeys overloads find their place with
 * NextKey, whose binary search relies on that sorting. Sampling knows nothing of looping, so the
 * caller maps time into the clip first.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>

#include "engine/anim/anim_json.h"

std::string AnimationClip::Name() const {
    const std::string& p = Path();
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

namespace {
// Index of the first key later than `time`, so a key exactly at `time` counts as passed. With keys
// at 0, 0.5 and 1, time 0.5 gives 2, a negative time gives 0 and time 1 gives 3, the size.
template <class Key>
size_t NextKey(const std::vector<Key>& keys, float time) {
    auto it =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    return static_cast<size_t>(it - keys.begin());
}

// Rotation keys go to `track.rotation` and `vectors` may then be null; position and scale keys go
// to `vectors`, which must be set.
bool ReadKeys(AnimJson::Reader& r, const AnimJson::Value& list, const std::string& where, bool rotation,
              AnimationTrack& track, std::vector<VectorKey>* vectors) {
    if (!list.is_array()) return r.Fail(where, "expected an array of keys");
    for (size_t i = 0; i < list.size(); ++i) {
        const AnimJson::Value& key = list[i];
        std::string at = where + "[" + std::to_string(i) + "]";
        // Anything but an array keeps n at 0 and so fails the length test below.
        size_t n = key.is_array() ? key.size() : 0;
        bool numbers =
            n > 0 && std::all_of(key.begin(), key.end(), [](const auto& v) { return v.is_number(); });
        if (!numbers || (n != 4 && !(rotation && n == 5)))
            return r.Fail(at, rotation ? "expected [time, x, y, z] (Euler degrees) or [time, x, y, z, w]"
                                       : "expected [time, x, y, z]");
        float t = key[0].get<float>();
        Vec3 v(key[1].get<float>(), key[2].get<float>(), key[3].get<float>());
        if (rotation) {
            // The file lists w last, but the Quat constructor takes it first. Normalising accepts
            // values that are slightly off unit length.
            Quat q = n == 5 ? glm::normalize(Quat(key[4].get<float>(), v.x, v.y, v.z)) : Math::Euler(v);
            track.rotation.push_back({t, q});
        } else {
            vectors->push_back({t, v});
        }
    }
    return true;
}
}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::Parse(const std::string& text, const std::string& file,
                                                    std::string* error) {
    AnimJson::Reader r(file, error);
    AnimJson::Value root;
    if (!r.ParseObject(text, root) || !r.OnlyKeys(root, "$", {"loop", "length", "tracks"})) return nullptr;
    auto clip = std::make_shared<AnimationClip>();
    if (!r.Bool(root, "$", "loop", clip->loop) || !r.Float(root, "$", "length", clip->length)) return nullptr;
    const AnimJson::Value* tracks = r.Array(root, "$", "tracks", true);
    if (!tracks) return nullptr;
    // Starting at 0 means that a negative "length" in the file still ends up as 0 or more.
    float lastKey = 0.0f;
    for (size_t i = 0; i < tracks->size(); ++i) {
        const AnimJson::Value& t = (*tracks)[i];
        std::string at = "$.tracks[" + std::to_string(i) + "]";
        if (!r.IsObject(t, at) || !r.OnlyKeys(t, at, {"path", "position", "rotation", "scale"}))
            return nullptr;
        AnimationTrack track;
        if (!r.String(t, at, "path", track.path, true)) return nullptr;
        if (t.contains("position") &&
            !ReadKeys(r, t["position"], at + ".position", false, track, &track.position))
            return nullptr;
        if (t.contains("rotation") && !ReadKeys(r, t["rotation"], at + ".rotation", true, track, nullptr))
            return nullptr;
        if (t.contains("scale") && !ReadKeys(r, t["scale"], at + ".scale", false, track, &track.scale))
            return nullptr;
        // The sorts are stable, so keys with equal times keep their file order and the last one
        // listed holds from that time on.
        auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
        std::stable_sort(track.position.begin(), track.position.end(), byTime);
        std::stable_sort(track.rotation.begin(), track.rotation.end(), byTime);
        std::stable_sort(track.scale.begin(), track.scale.end(), byTime);
        if (!track.position.empty()) lastKey = std::max(lastKey, track.position.back().time);
        if (!track.rotation.empty()) lastKey = std::max(lastKey, track.rotation.back().time);
        if (!track.scale.empty()) lastKey = std::max(lastKey, track.scale.back().time);
        clip->tracks.push_back(std::move(track));
    }
    // A "length" of 0.8 with a last key at 1.2 becomes 1.2. A longer one is kept, and the last
    // key's value holds until the end.
    clip->length = std::max(clip->length, lastKey);
    return clip;
}

Vec3 SampleKeys(const std::vector<VectorKey>& keys, float time) {
    if (keys.empty()) return Vec3(0.0f);
    size_t next = NextKey(keys, time);
    if (next == 0) return keys.front().value;
    if (next == keys.size()) return keys.back().value;
    const VectorKey& a = keys[next - 1];
    const VectorKey& b = keys[next];
    float span = b.time - a.time;
    // Here a.time <= time < b.time, so the factor stays below 1 without clamping: between keys at
    // 0.5 and 1.0, time 0.625 gives 0.25.
    return span > 0.0f ? Math::LerpUnclamped(a.value, b.value, (time - a.time) / span) : b.value;
}

Quat SampleKeys(const std::vector<RotationKey>& keys, float time) {
    if (keys.empty()) return Math::Identity();
    size_t next = NextKey(keys, time);
    if (next == 0) return keys.front().value;
    if (next == keys.size()) return keys.back().value;
    const RotationKey& a = keys[next - 1];
    const RotationKey& b = keys[next];
    float span = b.time - a.time;
    return span > 0.0f ? Math::Slerp(a.value, b.value, (time - a.time) / span) : b.value;
}
