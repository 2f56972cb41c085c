#pragma once
// Value animation with a fluent API. A factory starts a tween and returns its handle:
//
//   tween = Tween::Move(node, aim, 0.1f).SetEase(Ease::OutCubic).SetUpdate(UpdateType::Fixed)
//               .OnComplete([this] { OnExtended(); });
//   Tween::To([this] { return light->intensity; }, [this](float v) { light->intensity = v; }, 1.0f, 0.5f);
//
// A tween starts on its first update after it was made (after its delay), reading its start value
// then, and dies when it completes or is killed. A handle stays safe to use after its tween died:
// every call on it then does nothing and queries answer "not active". Tweens of a node (and tweens
// given a target) die silently, without callbacks, once their node or target is destroyed.
// A tween started while a component's code runs (its callbacks, routines, contact and pointer
// handlers) is owned by that component: once it is destroyed, a tween that runs the caller's code
// (callbacks, a getter/setter pair, sequences, delayed calls) dies silently too, so `[this]`
// captures are safe. SetOwner names another owner, or none for a tween meant to outlive them all.
// Callbacks that capture at most two pointers are stored without allocating.
#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <type_traits>

#include "engine/math/math.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_options.h"

class AnimationCurve;
class Component;
class Node;
class Object;
class Rigidbody;
class World;
class TweenManager;

using TweenCallback = std::function<void()>;

class Tween {
public:
    Tween() = default;

    // Node transforms (the node is the tween's target).
    static Tween Move(Node* node, Vec3 to, float duration);
    static Tween MoveX(Node* node, float to, float duration);
    static Tween MoveY(Node* node, float to, float duration);
    static Tween MoveZ(Node* node, float to, float duration);
    static Tween LocalMove(Node* node, Vec3 to, float duration);
    static Tween LocalMoveX(Node* node, float to, float duration);
    static Tween LocalMoveY(Node* node, float to, float duration);
    static Tween LocalMoveZ(Node* node, float to, float duration);
    /// World rotation to Euler angles (degrees).
    static Tween Rotate(Node* node, Vec3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Node* node, Vec3 eulerDegrees, float duration,
                             RotateMode mode = RotateMode::Fast);
    /// Spherical interpolation to a rotation (relative: multiplied on the right of the start).
    static Tween RotateQuaternion(Node* node, Quat to, float duration);
    static Tween LocalRotateQuaternion(Node* node, Quat to, float duration);
    /// Local scale.
    static Tween Scale(Node* node, Vec3 to, float duration);
    static Tween Scale(Node* node, float uniform, float duration);
    static Tween ScaleX(Node* node, float to, float duration);
    static Tween ScaleY(Node* node, float to, float duration);
    static Tween ScaleZ(Node* node, float to, float duration);

    // Rigid bodies (the body is the target): each update hands the value to MovePosition or
    // MoveRotation, which the next physics step carries out, so kinematic bodies push what they
    // meet. Use UpdateType::Fixed to move them once per physics step.
    static Tween Move(Rigidbody* body, Vec3 to, float duration);
    static Tween MoveX(Rigidbody* body, float to, float duration);
    static Tween MoveY(Rigidbody* body, float to, float duration);
    static Tween MoveZ(Rigidbody* body, float to, float duration);
    static Tween Rotate(Rigidbody* body, Vec3 eulerDegrees, float duration,
                        RotateMode mode = RotateMode::Fast);
    static Tween RotateQuaternion(Rigidbody* body, Quat to, float duration);
    static Tween Path(Rigidbody* body, std::span<const Vec3> points, float duration,
                      const PathOptions& options = {});

    /// Any float, int, Vec2, Vec3, Vec4 or Color reached through a getter and a setter (material
    /// colours, light intensity, UI alpha). Ints are rounded. Runs in the current world.
    template <class Getter, class Setter>
    static Tween To(Getter getter, Setter setter, std::decay_t<std::invoke_result_t<Getter>> to,
                    float duration);
    /// A rotation reached through a getter and a setter (a rigid body's MoveRotation).
    static Tween ToRotation(std::function<Quat()> getter, std::function<void(Quat)> setter, Quat to,
                            float duration);
    static Tween ToEulerRotation(std::function<Quat()> getter, std::function<void(Quat)> setter,
                                 Vec3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
    /// A bare value running from `from` to `to`, handed to `onValue` on every update.
    template <class OnValue>
    static Tween Float(float from, float to, float duration, OnValue onValue);
    /// Calls `callback` once after `delay` seconds (real seconds when `ignoreTimeScale`). Give it a
    /// target (SetTarget) when the callback uses an object other than its owner that may go first.
    static Tween DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale = false);

    /// Shakes the local position: `vibrato` swings per second, each turning up to `randomness`
    /// degrees off the opposite of the last, ending where it began. The float strength shakes every
    /// direction; the vector one limits each axis (a zero axis stays still).
    static Tween ShakePosition(Node* node, float duration, float strength = 1.0f, int vibrato = 10,
                               float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
    static Tween ShakePosition(Node* node, float duration, Vec3 strength, int vibrato = 10,
                               float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
    /// Shakes the local rotation; strength in degrees.
    static Tween ShakeRotation(Node* node, float duration, float strength = 90.0f, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeRotation(Node* node, float duration, Vec3 strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);

    /// Moves the node's world position along a path from where it stands through `points`.
    static Tween Path(Node* node, std::span<const Vec3> points, float duration,
                      const PathOptions& options = {});

    /// Makes room in `world` for `count` shakes of this size at once, so that the first ones (a
    /// shake and the one replacing it in the same frame) do not reach the heap mid-play.
    static void ReserveShakes(World& world, int count, float duration, int vibrato);

    /// Kills every tween whose target is `target` (completing them first when asked); returns how many.
    static int KillTweensOf(const Object* target, bool complete = false);
    /// Completes every tween of `target`; returns how many.
    static int CompleteTweensOf(const Object* target, bool withCallbacks = true);
    static int CountTweensOf(const Object* target);

    // Options. Each returns the handle for chaining and does nothing on a dead handle.
    Tween& SetEase(Ease ease, float overshootOrAmplitude = Easing::kOwnOvershoot, float period = 0.0f);
    /// A custom ease: the curve from its first key to its last is the tween's progress.
    Tween& SetEase(const AnimationCurve& curve);
    /// `loops` cycles in all (-1: endless).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    /// The goal is added to the start value instead of replacing it.
    Tween& SetRelative(bool relative = true);
    Tween& SetUpdate(UpdateType type, bool ignoreTimeScale = false);
    /// Runs on real time (true) or scaled time (false), keeping the update type.
    Tween& SetUpdate(bool ignoreTimeScale);
    /// The object that kill-by-target finds this tween by; the tween dies silently with it.
    Tween& SetTarget(Object* target);
    /// The component the tween dies with in place of the one that started it; null: none, so
    /// its callbacks must not use any component that may be destroyed first.
    Tween& SetOwner(Component* owner);
    /// Rounds moved values to whole units.
    Tween& SetSnapping(bool snapping = true);
    Tween& OnUpdate(TweenCallback callback);
    /// After each loop.
    Tween& OnStepComplete(TweenCallback callback);
    Tween& OnComplete(TweenCallback callback);
    /// Whenever the tween dies, except when its target was destroyed.
    Tween& OnKill(TweenCallback callback);

    // Control.
    /// Jumps to the end (an endless tween: the end of its current loop) and kills the tween. With
    /// callbacks, the update, loop and completion callbacks (and a sequence's own) run on the way;
    /// the kill callback runs either way.
    void Complete(bool withCallbacks = true);
    void Kill(bool complete = false);
    void Pause();
    void Play();

    bool IsActive() const;
    bool IsPlaying() const;
    /// One loop, or all of them (-1 loops: infinity), delay excluded.
    float Duration(bool includeLoops = true) const;
    /// Seconds played after the delay, across loops or inside the current one.
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;
    explicit operator bool() const { return IsActive(); }

    /// Builds a tween of a getter/setter pair in the current world (the templates above use it).
    static Tween MakeVector(std::function<Vec4()> get, std::function<void(Vec4)> set, Vec4 to,
                            float duration);
    /// Handle of a pooled record (the tween library's own constructor).
    Tween(TweenManager* manager, uint32_t index);
    /// The record's manager and index while the tween is alive.
    bool Resolve(TweenManager*& manager, uint32_t& index) const;

protected:
    TweenManager* manager_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

template <class Getter, class Setter>
Tween Tween::To(Getter getter, Setter setter, std::decay_t<std::invoke_result_t<Getter>> to, float duration) {
    using T = std::decay_t<std::invoke_result_t<Getter>>;
    if constexpr (std::is_same_v<T, float>) {
        return MakeVector([g = std::move(getter)] { return Vec4(g(), 0, 0, 0); },
                          [s = std::move(setter)](Vec4 v) { s(v.x); }, Vec4(to, 0, 0, 0), duration);
    } else if constexpr (std::is_same_v<T, int>) {
        return MakeVector([g = std::move(getter)] { return Vec4(static_cast<float>(g()), 0, 0, 0); },
                          [s = std::move(setter)](Vec4 v) { s(static_cast<int>(std::lround(v.x))); },
                          Vec4(static_cast<float>(to), 0, 0, 0), duration);
    } else if constexpr (std::is_same_v<T, Vec2>) {
        return MakeVector([g = std::move(getter)] { return Vec4(g(), 0, 0); },
                          [s = std::move(setter)](Vec4 v) { s(Vec2(v)); }, Vec4(to, 0, 0), duration);
    } else if constexpr (std::is_same_v<T, Vec3>) {
        return MakeVector([g = std::move(getter)] { return Vec4(g(), 0); },
                          [s = std::move(setter)](Vec4 v) { s(Vec3(v)); }, Vec4(to, 0), duration);
    } else if constexpr (std::is_same_v<T, Vec4>) {
        return MakeVector(std::move(getter), std::move(setter), to, duration);
    } else if constexpr (std::is_same_v<T, Color>) {
        return MakeVector(
            [g = std::move(getter)] {
                Color c = g();
                return Vec4(c.r, c.g, c.b, c.a);
            },
            [s = std::move(setter)](Vec4 v) { s(Color(v.x, v.y, v.z, v.w)); }, Vec4(to.r, to.g, to.b, to.a),
            duration);
    } else {
        static_assert(sizeof(T) == 0, "Tween::To animates float, int, Vec2, Vec3, Vec4 or Color");
    }
}

template <class OnValue>
Tween Tween::Float(float from, float to, float duration, OnValue onValue) {
    return MakeVector([from] { return Vec4(from, 0, 0, 0); }, [f = std::move(onValue)](Vec4 v) { f(v.x); },
                      Vec4(to, 0, 0, 0), duration);
}
