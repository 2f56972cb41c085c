#pragma once
// A keyframe clip: tracks of local position, rotation and scale on bones named by their path below
// the animator's node ("Hips/Spine/Head"). Loaded by Resources from "<path>.anim.json" (the ".anim"
// keeps clips apart from templates, which own plain ".json"):
//
//   { "loop": true, "length": 1.0,
//     "tracks": [ { "path": "Hips/Spine",
//                   "position": [[0, 0, 1, 0], [0.5, 0, 1.1, 0]],        // [time, x, y, z]
//                   "rotation": [[0, 0, 0, 0], [0.5, 10, 0, 0]],         // [time, Euler x, y, z] degrees
//                   "scale":    [[0, 1, 1, 1]] } ] }                     //   or [time, x, y, z, w]
//
// Keys are sorted by time; positions and scales are interpolated linearly, rotations spherically.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/math/math.h"

struct VectorKey {
    float time = 0;
    Vec3 value{0.0f};
};

struct RotationKey {
    float time = 0;
    Quat value{1, 0, 0, 0};
};

struct AnimationTrack {
    /// Path of the bone below the animator's node ("" animates that node itself).
    std::string path;
    std::vector<VectorKey> position;
    std::vector<RotationKey> rotation;
    std::vector<VectorKey> scale;
};

class AnimationClip final : public Asset {
public:
    /// The last part of the resource path ("Walk" for "Animations/Walk"); what override slots match.
    std::string Name() const;
    /// Seconds; at least the time of the last key.
    float length = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;

    /// Parses clip JSON; null with `error` naming `file` and the JSON path on bad content.
    static std::shared_ptr<AnimationClip> Parse(const std::string& text, const std::string& file,
                                                std::string* error);
};

/// Value of a track's keys at `time` (held before the first key and after the last).
Vec3 SampleKeys(const std::vector<VectorKey>& keys, float time);
Quat SampleKeys(const std::vector<RotationKey>& keys, float time);
