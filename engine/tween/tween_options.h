#pragma once
// Option types shared by every tween: loop kinds, when a tween advances, rotation modes, paths.
#include <array>
#include <cstdint>

#include "engine/math/math.h"

enum class LoopType : int32_t {
    Restart,      ///< each loop starts again from the start value
    Yoyo,         ///< every other loop plays backwards
    Incremental,  ///< each loop continues from where the last one ended
};

enum class UpdateType : int32_t {
    Normal,  ///< every frame, after Update
    Late,    ///< every frame, after LateUpdate
    Fixed,   ///< every physics step, before the step
};

/// How Euler-angle rotation tweens travel.
enum class RotateMode : int32_t {
    Fast,           ///< each angle the short way round (at most 180 degrees)
    FastBeyond360,  ///< the angles as given, so 720 turns twice
    WorldAxisAdd,   ///< the angles are added about the world axes
    LocalAxisAdd,   ///< the angles are added about the node's own axes
};

enum class PathType : int32_t {
    Linear,      ///< straight segments
    CatmullRom,  ///< a smooth curve through every point
};

/// Bit set of rotation axes a path keeps unchanged while it looks ahead.
enum AxisConstraint : int32_t {
    kAxisNone = 0,
    kAxisX = 1,
    kAxisY = 2,
    kAxisZ = 4,
};

template <class E>
struct EnumNames;
template <>
struct EnumNames<LoopType> {
    static constexpr std::array names{"Restart", "Yoyo", "Incremental"};
};
template <>
struct EnumNames<UpdateType> {
    static constexpr std::array names{"Normal", "Late", "Fixed"};
};
template <>
struct EnumNames<RotateMode> {
    static constexpr std::array names{"Fast", "FastBeyond360", "WorldAxisAdd", "LocalAxisAdd"};
};
template <>
struct EnumNames<PathType> {
    static constexpr std::array names{"Linear", "CatmullRom"};
};

/// Shape and orientation of a path tween. The path starts at the target's position when the tween
/// starts and then runs through `points`.
struct PathOptions {
    PathType type = PathType::Linear;
    /// Adds a segment from the last point back to the start.
    bool closed = false;
    /// Samples per curved segment used to move at constant speed.
    int resolution = 10;
    /// Look ahead along the path by this fraction of it (0: the rotation is left alone).
    float lookAhead = 0.0f;
    /// The target's local axis that points along the path while looking ahead.
    Vec3 forwardAxis{0, 0, 1};
    /// Rotation axes (AxisConstraint bits) kept at their value from the tween's start.
    int32_t lockRotation = kAxisNone;
};
