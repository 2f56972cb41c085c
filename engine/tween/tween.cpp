/*
 * Creates tweens and edits them through handles; advancing them over time is left to the
 * TweenManager. A factory claims a slot in a world's manager, fills in the goal, the duration and
 * the way to reach the value, and returns a handle made of manager, index and generation. Option,
 * control and query calls turn the handle back into a slot with Resolve, and do nothing or answer
 * with a neutral value when that fails. Node factories use the node's own world, while accessor
 * tweens and delayed calls need a current world.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/shake.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_slot.h"

namespace {
// One bit per axis, so masks can be combined: kXYZ is 1 + 2 + 4.
constexpr uint8_t kX = 1, kY = 2, kZ = 4, kXYZ = 7;

/// A new tween of `node` in its world (the node is its target), or an empty handle (logged).
Tween NodeTween(Node* node, TweenKind kind, TweenProperty property, float duration, const char* what) {
    if (!node) {
        Log::Error("Tween.{}: no node to animate", what);
        return Tween();
    }
    TweenManager& manager = node->world().System<TweenManager>();
    uint32_t index = manager.Create(kind);
    TweenSlot& s = manager.At(index);
    s.property = property;
    // The node is stored twice: node is what gets animated, while target is what the by-target
    // calls look for. SetTarget replaces only the second.
    s.node.Reset(node);
    s.target.Reset(node);
    // A target reference that reads null could mean "destroyed" or "never set"; this flag tells
    // the two apart.
    s.hasTarget = true;
    s.duration = std::max(0.0f, duration);
    return Tween(&manager, index);
}

Tween VectorOfNode(Node* node, TweenProperty property, Vec3 to, uint8_t mask, float duration,
                   const char* what) {
    Tween t = NodeTween(node, TweenKind::Vector, property, duration, what);
    // A null node gives an inactive handle, which has no slot to fill, so the check must come
    // before SlotOf.
    if (t.IsActive()) {
        TweenSlot& s = SlotOf(t);
        s.end = Vec4(to, 0.0f);
        // The mask says which components of the goal count. MoveX passes (to, 0, 0) with kX, and
        // the zeros only fill the unused places.
        s.axisMask = mask;
    }
    return t;
}

Tween EulerOfNode(Node* node, TweenProperty property, Vec3 angles, float duration, RotateMode mode,
                  const char* what) {
    Tween t = NodeTween(node, TweenKind::Rotation, property, duration, what);
    if (t.IsActive()) {
        TweenSlot& s = SlotOf(t);
        // Marks the goal as angles held in end. Quaternion tweens leave this flag alone and put
        // their goal in endRotation.
        s.eulerRotation = true;
        s.rotateMode = mode;
        s.end = Vec4(angles, 0.0f);
    }
    return t;
}

Tween QuaternionOfNode(Node* node, TweenProperty property, Quat to, float duration, const char* what) {
    Tween t = NodeTween(node, TweenKind::Rotation, property, duration, what);
    if (t.IsActive()) SlotOf(t).endRotation = to;
    return t;
}

Tween Shake(Node* node, TweenKind kind, TweenProperty property, const ShakeShape& shape, bool snapping,
            const char* what) {
    Tween t = NodeTween(node, kind, property, shape.duration, what);
    if (t.IsActive()) {
        TweenSlot& s = SlotOf(t);
        s.snapping = snapping;
        // The random offsets are drawn now, when the tween is made, not when it starts. They are
        // written straight into the slot's vectors, so capacity those already have is reused.
        BuildShake(shape, s.offsets, s.segmentDurations);
    }
    return t;
}

TweenManager* CurrentManager(const char* what) {
    World* world = World::Current();
    if (!world) {
        Log::Error("Tween.{}: no world is running", what);
        return nullptr;
    }
    return &world->System<TweenManager>();
}

// Common part of the two accessor rotations. The goal is left unset, so the caller must fill in
// endRotation or the Euler fields before returning the handle.
Tween RotationOfAccessors(std::function<Quat()> getter, std::function<void(Quat)> setter, float duration,
                          const char* what) {
    TweenManager* m = CurrentManager(what);
    if (!m) return Tween();
    uint32_t index = m->Create(TweenKind::Rotation);
    TweenSlot& s = m->At(index);
    s.getRotation = std::move(getter);
    s.setRotation = std::move(setter);
    // Records that the tween runs code supplied by the caller, the kind that must die with its
    // owner.
    s.callerAccessors = true;
    s.duration = std::max(0.0f, duration);
    return Tween(m, index);
}
}  // namespace

Tween::Tween(TweenManager* manager, uint32_t index) : manager_(manager), index_(index) {
    // The generation is copied from the slot as it is now. Without a manager or a slot it stays 0,
    // which Resolve takes as an empty handle.
    if (manager_ && index != kNoSlot) generation_ = manager_->At(index).generation;
}

bool Tween::Resolve(TweenManager*& manager, uint32_t& index) const {
    // The order matters: the manager may be gone along with its world, so IsLive checks the
    // pointer before Find is called through it. Find then compares generations, so a handle to a
    // dead tween does not reach a newer one in the same slot. On failure the outputs are not
    // written and callers must not read them.
    if (!generation_ || !TweenManager::IsLive(manager_) || !manager_->Find(index_, generation_)) return false;
    manager = manager_;
    index = index_;
    return true;
}

// Factories ---------------------------------------------------------------------------------------

Tween Tween::Move(Node* n, Vec3 to, float d) {
    return VectorOfNode(n, TweenProperty::Position, to, kXYZ, d, "Move");
}
Tween Tween::MoveX(Node* n, float to, float d) {
    return VectorOfNode(n, TweenProperty::Position, Vec3(to, 0, 0), kX, d, "MoveX");
}
Tween Tween::MoveY(Node* n, float to, float d) {
    return VectorOfNode(n, TweenProperty::Position, Vec3(0, to, 0), kY, d, "MoveY");
}
Tween Tween::MoveZ(Node* n, float to, float d) {
    return VectorOfNode(n, TweenProperty::Position, Vec3(0, 0, to), kZ, d, "MoveZ");
}
Tween Tween::LocalMove(Node* n, Vec3 to, float d) {
    return VectorOfNode(n, TweenProperty::LocalPosition, to, kXYZ, d, "LocalMove");
}
Tween Tween::LocalMoveX(Node* n, float to, float d) {
    return VectorOfNode(n, TweenProperty::LocalPosition, Vec3(to, 0, 0), kX, d, "LocalMoveX");
}
Tween Tween::LocalMoveY(Node* n, float to, float d) {
    return VectorOfNode(n, TweenProperty::LocalPosition, Vec3(0, to, 0), kY, d, "LocalMoveY");
}
Tween Tween::LocalMoveZ(Node* n, float to, float d) {
    return VectorOfNode(n, TweenProperty::LocalPosition, Vec3(0, 0, to), kZ, d, "LocalMoveZ");
}
Tween Tween::Rotate(Node* n, Vec3 angles, float d, RotateMode mode) {
    return EulerOfNode(n, TweenProperty::Rotation, angles, d, mode, "Rotate");
}
Tween Tween::LocalRotate(Node* n, Vec3 angles, float d, RotateMode mode) {
    return EulerOfNode(n, TweenProperty::LocalRotation, angles, d, mode, "LocalRotate");
}
Tween Tween::RotateQuaternion(Node* n, Quat to, float d) {
    return QuaternionOfNode(n, TweenProperty::Rotation, to, d, "RotateQuaternion");
}
Tween Tween::LocalRotateQuaternion(Node* n, Quat to, float d) {
    return QuaternionOfNode(n, TweenProperty::LocalRotation, to, d, "LocalRotateQuaternion");
}
Tween Tween::Scale(Node* n, Vec3 to, float d) {
    return VectorOfNode(n, TweenProperty::LocalScale, to, kXYZ, d, "Scale");
}
Tween Tween::Scale(Node* n, float uniform, float d) {
    return VectorOfNode(n, TweenProperty::LocalScale, Vec3(uniform), kXYZ, d, "Scale");
}
Tween Tween::ScaleX(Node* n, float to, float d) {
    return VectorOfNode(n, TweenProperty::LocalScale, Vec3(to, 0, 0), kX, d, "ScaleX");
}
Tween Tween::ScaleY(Node* n, float to, float d) {
    return VectorOfNode(n, TweenProperty::LocalScale, Vec3(0, to, 0), kY, d, "ScaleY");
}
Tween Tween::ScaleZ(Node* n, float to, float d) {
    return VectorOfNode(n, TweenProperty::LocalScale, Vec3(0, 0, to), kZ, d, "ScaleZ");
}

// To and Float end up here, with the value packed into a Vec4; a single float travels in x. The
// getter and setter are moved into the slot and live there, so whatever they capture must remain
// valid while the tween can run.
Tween Tween::MakeVector(std::function<Vec4()> get, std::function<void(Vec4)> set, Vec4 to, float duration) {
    TweenManager* m = CurrentManager("To");
    if (!m) return Tween();
    uint32_t index = m->Create(TweenKind::Vector);
    TweenSlot& s = m->At(index);
    s.get = std::move(get);
    s.set = std::move(set);
    s.callerAccessors = true;
    s.end = to;
    s.duration = std::max(0.0f, duration);
    return Tween(m, index);
}

Tween Tween::ToRotation(std::function<Quat()> getter, std::function<void(Quat)> setter, Quat to,
                        float duration) {
    Tween t = RotationOfAccessors(std::move(getter), std::move(setter), duration, "ToRotation");
    // The accessors were moved into the slot above, so only the goal is left to store, and only if
    // a world was running.
    if (t.IsActive()) SlotOf(t).endRotation = to;
    return t;
}

Tween Tween::ToEulerRotation(std::function<Quat()> getter, std::function<void(Quat)> setter, Vec3 angles,
                             float duration, RotateMode mode) {
    Tween t = RotationOfAccessors(std::move(getter), std::move(setter), duration, "ToEulerRotation");
    if (t.IsActive()) {
        TweenSlot& s = SlotOf(t);
        s.eulerRotation = true;
        s.rotateMode = mode;
        s.end = Vec4(angles, 0.0f);
    }
    return t;
}

Tween Tween::DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale) {
    TweenManager* m = CurrentManager("DelayedCall");
    if (!m) return Tween();
    uint32_t index = m->Create(TweenKind::Callback);
    TweenSlot& s = m->At(index);
    s.delay = std::max(0.0f, delay);
    s.ignoreTimeScale = ignoreTimeScale;
    // The wait is the tween's delay and the callback is stored as its completion callback. Calling
    // OnComplete on the returned handle therefore replaces the delayed call instead of adding to
    // it.
    s.onComplete = std::move(callback);
    return Tween(m, index);
}

Tween Tween::ShakePosition(Node* n, float duration, float strength, int vibrato, float randomness,
                           bool snapping, bool fadeOut) {
    // The values are matched to the fields of ShakeShape by position, so reordering that struct
    // would silently change their meaning. With perAxis false, BuildShake reads only strength.x.
    ShakeShape shape{duration, Vec3(strength), false, vibrato, randomness, fadeOut};
    return Shake(n, TweenKind::ShakePosition, TweenProperty::LocalPosition, shape, snapping, "ShakePosition");
}

Tween Tween::ShakePosition(Node* n, float duration, Vec3 strength, int vibrato, float randomness,
                           bool snapping, bool fadeOut) {
    // perAxis is true here, so each component of strength scales its own axis and the size of the
    // swings is the vector's length.
    ShakeShape shape{duration, strength, true, vibrato, randomness, fadeOut};
    return Shake(n, TweenKind::ShakePosition, TweenProperty::LocalPosition, shape, snapping, "ShakePosition");
}

Tween Tween::ShakeRotation(Node* n, float duration, float strength, int vibrato, float randomness,
                           bool fadeOut) {
    ShakeShape shape{duration, Vec3(strength), false, vibrato, randomness, fadeOut};
    return Shake(n, TweenKind::ShakeRotation, TweenProperty::LocalRotation, shape, false, "ShakeRotation");
}

Tween Tween::ShakeRotation(Node* n, float duration, Vec3 strength, int vibrato, float randomness,
                           bool fadeOut) {
    ShakeShape shape{duration, strength, true, vibrato, randomness, fadeOut};
    return Shake(n, TweenKind::ShakeRotation, TweenProperty::LocalRotation, shape, false, "ShakeRotation");
}

Tween Tween::Path(Node* n, std::span<const Vec3> points, float duration, const PathOptions& options) {
    Tween t = NodeTween(n, TweenKind::Path, TweenProperty::Position, duration, "Path");
    if (t.IsActive()) {
        TweenSlot& s = SlotOf(t);
        // The points are copied, so the caller's span only has to last for this call.
        s.pathPoints.assign(points.begin(), points.end());
        s.pathOptions = options;
    }
    return t;
}

void Tween::ReserveShakes(World& world, int count, float duration, int vibrato) {
    world.System<TweenManager>().Reserve(TweenKind::ShakePosition, static_cast<size_t>(std::max(0, count)),
                                         ShakeSegments(duration, vibrato));
}

int Tween::KillTweensOf(const Object* target, bool complete) {
    int count = 0;
    // A static call has no world of its own, so every live manager is asked and the counts are
    // added up.
    for (TweenManager* m : TweenManager::LiveManagers()) count += m->Kill(target, complete);
    return count;
}

int Tween::CompleteTweensOf(const Object* target, bool withCallbacks) {
    int count = 0;
    for (TweenManager* m : TweenManager::LiveManagers()) count += m->Complete(target, withCallbacks);
    return count;
}

int Tween::CountTweensOf(const Object* target) {
    int count = 0;
    for (TweenManager* m : TweenManager::LiveManagers()) count += m->CountTweensOf(target);
    return count;
}

// Options -----------------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    TweenManager* m;
    uint32_t i;
    if (!Resolve(m, i)) return *this;
    TweenSlot& s = m->At(i);
    s.ease = ease;
    s.overshoot = overshootOrAmplitude;
    s.period = period;
    // The last SetEase call wins: without this reset, a curve set earlier would stay in use.
    s.useCurve = false;
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    TweenManager* m;
    uint32_t i;
    if (!Resolve(m, i)) return *this;
    TweenSlot& s = m->At(i);
    // The keys are copied, so the curve may be changed or destroyed afterwards without affecting
    // the tween.
    s.curve.keys.assign(curve.keys.begin(), curve.keys.end());
    // An empty curve has no progress to give, so the tween keeps the ease already set.
    s.useCurve = !curve.Empty();
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    TweenManager* m;
    uint32_t i;
    if (!Resolve(m, i)) return *this;
    TweenSlot& s = m->At(i);
    // Any negative count becomes -1, the endless marker that Duration tests for, and 0 becomes 1.
    // So -5 means endless and 0 plays once.
    s.loops = loops < 0 ? -1 : std::max(1, loops);
    s.loopType = type;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    TweenManager* m;
    uint32_t i;
    if (Resolve(m, i)) m->At(i).delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    TweenManager* m;
    uint32_t i;
    if (Resolve(m, i)) m->At(i).relative = relative;
    return *this;
}

Tween& Tween::SetUpdate(UpdateType type, bool ignoreTimeScale) {
    TweenManager* m;
    uint32_t i;
    if (!Resolve(m, i)) return *this;
    m->SetUpdateType(i, type);
    // This overload writes the flag even when the argument is omitted: SetUpdate(type) puts a
    // tween on real time back on scaled time.
    m->At(i).ignoreTimeScale = ignoreTimeScale;
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    TweenManager* m;
    uint32_t i;
    if (Resolve(m, i)) m->At(i).ignoreTimeScale = ignoreTimeScale;
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    TweenManager* m;
    uint32_t i;
    if (!Resolve(m, i)) return *this;
    TweenSlot& s = m->At(i);
    s.target.Reset(target);
    // Null means "no target", so the flag is cleared with it; left set, the tween would look like
    // one whose target had been destroyed.
    s.hasTarget = target != nullptr;
    return *this;
}

Tween& Tween::SetOwner(Component* owner) {
    TweenManager* m;
    uint32_t i;
    if (!Resolve(m, i)) return *this;
    TweenSlot& s = m->At(i);
    s.owner.Reset(owner);
    // As with the target, the flag tells a tween without an owner from one whose owner is gone.
    s.hasOwner = owner != nullptr;
    return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
    TweenManager* m;
    uint32_t i;
    if (Resolve(m, i)) m->At(i).snapping = snapping;
    return *this;
}

Tween& Tween::OnUpdate(TweenCallback callback) {
    TweenManager* m;
    uint32_t i;
    // Each event holds one callback, so a second call replaces the first. The same goes for the
    // other three setters below.
    if (Resolve(m, i)) m->At(i).onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnStepComplete(TweenCallback callback) {
    TweenManager* m;
    uint32_t i;
    if (Resolve(m, i)) m->At(i).onStepComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
    TweenManager* m;
    uint32_t i;
    if (Resolve(m, i)) m->At(i).onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(TweenCallback callback) {
    TweenManager* m;
    uint32_t i;
    if (Resolve(m, i)) m->At(i).onKill = std::move(callback);
    return *this;
}

// Control -----------------------------------------------------------------------------------------

namespace {
// Returns true, with a warning, when the call must be refused. Ending a child by itself would
// leave its sequence with an item whose slot no longer holds that tween.
bool Nested(const TweenSlot& s, const char* what) {
    if (s.parent == kNoSlot) return false;
    Log::Warning("Tween.{}: the tween belongs to a sequence; control the sequence instead", what);
    return true;
}
}  // namespace

void Tween::Complete(bool withCallbacks) {
    TweenManager* m;
    uint32_t i;
    // Resolve must come first: the short circuit keeps Nested from using m and i before they are
    // set.
    if (Resolve(m, i) && !Nested(m->At(i), "Complete")) m->CompleteTween(i, withCallbacks);
}

void Tween::Kill(bool complete) {
    TweenManager* m;
    uint32_t i;
    if (!Resolve(m, i) || Nested(m->At(i), "Kill")) return;
    // Completing takes the place of the plain kill, and it runs the callbacks on the way.
    if (complete)
        m->CompleteTween(i, true);
    else
        m->KillTween(i, true);
}

void Tween::Pause() {
    TweenManager* m;
    uint32_t i;
    // Only a flag changes, so a paused tween is still active and keeps its slot and position.
    if (Resolve(m, i)) m->At(i).paused = true;
}

void Tween::Play() {
    TweenManager* m;
    uint32_t i;
    if (Resolve(m, i)) m->At(i).paused = false;
}

bool Tween::IsActive() const {
    TweenManager* m;
    uint32_t i;
    return Resolve(m, i);
}

bool Tween::IsPlaying() const {
    TweenManager* m;
    uint32_t i;
    // A tween still waiting out its delay also counts as playing, since only the pause flag is
    // tested.
    return Resolve(m, i) && !m->At(i).paused;
}

float Tween::Duration(bool includeLoops) const {
    TweenManager* m;
    uint32_t i;
    if (!Resolve(m, i)) return 0.0f;
    const TweenSlot& s = m->At(i);
    if (!includeLoops) return s.duration;
    // Endless tweens must be caught before multiplying, or -1 loops would give a negative length.
    // Four loops of 0.5 s give 2.
    return s.loops < 0 ? std::numeric_limits<float>::infinity() : s.duration * static_cast<float>(s.loops);
}

float Tween::Elapsed(bool includeLoops) const {
    TweenManager* m;
    uint32_t i;
    if (!Resolve(m, i)) return 0.0f;
    const TweenSlot& s = m->At(i);
    // A duration of zero would divide by zero below, so the raw position is returned.
    if (includeLoops || s.duration <= 0.0f) return static_cast<float>(s.position);
    // Removes the whole loops: with duration 2, position 5 gives 5 - 2 * 2 = 1. A position exactly
    // on a loop boundary, such as 4, gives 0. Yoyo loops are not mirrored, so this is time within
    // the loop, not the place on the timeline.
    return static_cast<float>(s.position - std::floor(s.position / s.duration) * s.duration);
}

int Tween::CompletedLoops() const {
    TweenManager* m;
    uint32_t i;
    return Resolve(m, i) ? m->At(i).completedLoops : 0;
}
