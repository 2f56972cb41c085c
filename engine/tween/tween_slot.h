#pragma once
// Internal to the tween library: the pooled record behind every Tween handle.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_options.h"
#include "engine/tween/tween_path.h"

class Tween;

inline constexpr uint32_t kNoSlot = 0xFFFFFFFFu;

enum class TweenKind : uint8_t { Vector, Rotation, ShakePosition, ShakeRotation, Path, Callback, Sequence };

/// What a tween reads and writes: a node's transform or a getter/setter pair.
enum class TweenProperty : uint8_t { Custom, Position, LocalPosition, LocalScale, Rotation, LocalRotation };

enum class SlotState : uint8_t { Free, Active, Dead };

struct SequenceItem {
    float time = 0;
    uint32_t child = kNoSlot;  ///< kNoSlot for a callback
    std::function<void()> callback;
};

struct TweenSlot {
    uint32_t generation = 1;
    SlotState state = SlotState::Free;
    TweenKind kind = TweenKind::Vector;
    TweenProperty property = TweenProperty::Custom;
    /// Rotation tweens: slerp between quaternions, or Euler angles in `rotateMode`.
    bool eulerRotation = false;
    RotateMode rotateMode = RotateMode::Fast;
    UpdateType updateType = UpdateType::Normal;
    bool ignoreTimeScale = false;
    bool relative = false;
    bool snapping = false;
    bool started = false;
    bool paused = false;
    bool hasTarget = false;
    bool completeFired = false;
    bool useCurve = false;
    /// Inside this slot's own update or completion (guards re-entrant Complete calls).
    bool busy = false;
    /// 0: none; 1: complete silently once the update returns; 2: with callbacks.
    uint8_t pendingComplete = 0;
    /// Vector tweens: the components (bits x, y, z, w) that the tween drives.
    uint8_t axisMask = 0xF;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    int completedLoops = 0;
    float duration = 0;
    float delay = 0;
    float delayElapsed = 0;
    /// Seconds played after the delay, across loops.
    double position = 0;
    /// Nested tweens: time inside the parent sequence, delay included.
    double sequenceLocal = 0;

    Ease ease = Ease::Unset;
    float overshoot = Easing::kOwnOvershoot;
    float period = 0;
    AnimationCurve curve;

    Ref<Object> target;
    Ref<Node> node;
    /// The component whose code started the tween (or the one SetOwner named).
    Ref<Component> owner;
    bool hasOwner = false;
    /// The getter and setter are the caller's, so they may touch whatever it captured.
    bool callerAccessors = false;
    uint32_t parent = kNoSlot;

    /// Vector tweens: values; Euler rotations: angles. `end` holds the goal until the tween starts.
    Vec4 start{0.0f}, end{0.0f}, change{0.0f};
    Quat startRotation{1, 0, 0, 0}, endRotation{1, 0, 0, 0};
    std::function<Vec4()> get;
    std::function<void(Vec4)> set;
    std::function<Quat()> getRotation;
    std::function<void(Quat)> setRotation;

    std::function<void()> onUpdate, onStepComplete, onComplete, onKill;

    // Shakes
    std::vector<Vec3> offsets;
    std::vector<float> segmentDurations;

    // Paths
    std::vector<Vec3> pathPoints;
    PathOptions pathOptions;
    TweenPath path;

    // Sequences
    std::vector<SequenceItem> items;
    float lastInsertTime = 0;
    /// Playhead inside the current loop (-1 before the loop began) and that loop's index.
    double sequenceHead = -1;
    int sequenceLoop = 0;
};

/// The record behind a handle that the caller has just checked to be active.
TweenSlot& SlotOf(const Tween& tween);
