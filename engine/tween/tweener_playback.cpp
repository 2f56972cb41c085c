// Playing one tween: its start values, where it stands at a time, what it writes.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_playback.h"
#include "engine/tween/tween_slot.h"

using namespace TweenPlayback;

namespace {
// A position this many seconds or less before the end counts as the end, so rounding in summed
// time cannot leave a tween just short of done: with two loops of 0.5 s, 0.9999995 is done.
constexpr double kEndTolerance = 1e-6;

// A custom curve is keyed in its own time, so progress is scaled by the curve's length: a 2 s
// curve at t 0.25 is read at 0.5. A curve of no length is read at t itself. Callers interpolate
// unclamped, so a result outside 0-1 carries the value past its goal or behind its start.
float EaseOf(const TweenSlot& s, float t) {
    if (s.useCurve) {
        float length = s.curve.Duration();
        return s.curve.Evaluate(t * (length > 0.0f ? length : 1.0f));
    }
    return Easing::Evaluate(s.ease, t, s.overshoot, s.period);
}

// The transform cases dereference the node unchecked, so callers must pass HasSubject first, as
// Startup and GotoTweener do. Transform values leave w at 0, and a custom tween without a getter
// reads as zero.
Vec4 ReadVector(const TweenSlot& s) {
    Node* n = s.node.Get();
    switch (s.property) {
        case TweenProperty::Custom:
            return s.get ? s.get() : Vec4(0.0f);
        case TweenProperty::Position:
            return Vec4(n->Position(), 0.0f);
        case TweenProperty::LocalPosition:
            return Vec4(n->LocalPosition(), 0.0f);
        case TweenProperty::LocalScale:
            return Vec4(n->LocalScale(), 0.0f);
        default:
            return Vec4(0.0f);
    }
}

// Components outside axisMask are read again at every write, not kept from the start, so other
// code can go on moving them while the tween runs. Mask 2, for example, drives only y and writes
// x, z and w back as they stand.
void WriteVector(const TweenSlot& s, Vec4 v) {
    if (s.axisMask != 0xF) {
        Vec4 current = ReadVector(s);
        for (int i = 0; i < 4; ++i)
            if (!(s.axisMask & (1u << i))) v[i] = current[i];
    }
    Node* n = s.node.Get();
    switch (s.property) {
        case TweenProperty::Custom:
            if (s.set) s.set(v);
            break;
        case TweenProperty::Position:
            n->SetPosition(Vec3(v));
            break;
        case TweenProperty::LocalPosition:
            n->SetLocalPosition(Vec3(v));
            break;
        case TweenProperty::LocalScale:
            n->SetLocalScale(Vec3(v));
            break;
        default:
            break;
    }
}

// Position shares the world rotation case because path tweens turn what they move: a path in world
// space needs a world heading, while one on LocalPosition falls to the default and uses the local
// rotation.
Quat ReadRotation(const TweenSlot& s) {
    switch (s.property) {
        case TweenProperty::Custom:
            return s.getRotation ? s.getRotation() : Math::Identity();
        case TweenProperty::Rotation:
        case TweenProperty::Position:
            return s.node->Rotation();
        default:
            return s.node->LocalRotation();
    }
}

// Must map properties just as ReadRotation does, or a start rotation read in one space would be
// written back in the other.
void WriteRotation(const TweenSlot& s, Quat q) {
    switch (s.property) {
        case TweenProperty::Custom:
            if (s.setRotation) s.setRotation(q);
            break;
        case TweenProperty::Rotation:
        case TweenProperty::Position:
            s.node->SetRotation(q);
            break;
        default:
            s.node->SetLocalRotation(q);
            break;
    }
}

Vec4 Snap(Vec4 v) {
    return Vec4(std::round(v.x), std::round(v.y), std::round(v.z), std::round(v.w));
}

// Uses up the elapsed time segment by segment, then eases from the previous offset to the current
// one, so the ease applies to each segment and not to the whole shake. With segments of 0.1 and
// 0.3 s and 0.2 s elapsed, the first is used up and the second stands at u = 1/3. Both vectors
// need one entry per segment.
Vec3 ShakeOffset(const TweenSlot& s, float t) {
    if (t >= 1.0f || s.offsets.empty()) return Vec3(0.0f);  // home exactly, whatever the rounding
    float time = t * s.duration;
    Vec3 from(0.0f);
    for (size_t i = 0; i < s.offsets.size(); ++i) {
        float d = s.segmentDurations[i];
        // The last segment takes whatever time is left, so durations that add up to slightly less
        // than the tween's still give an offset; the clamp then holds u at 1.
        if (time <= d || i + 1 == s.offsets.size()) {
            float u = d > 0.0f ? Math::Clamp01(time / d) : 1.0f;
            return Math::LerpUnclamped(from, s.offsets[i], EaseOf(s, u));
        }
        time -= d;
        from = s.offsets[i];
    }
    return Vec3(0.0f);
}
}  // namespace

namespace TweenPlayback {
// The end belongs to the last loop, not to the start of another: with 3 loops of 2 s, position 5
// is loop 2 at 1 s, and position 6 is done in loop 2 at 2 s. Negative positions count as 0.
LoopPlace Locate(double duration, int loops, double position) {
    // Nothing can be divided by a zero duration: a finite tween is done at once in its last loop,
    // so the caller still counts every loop, while an endless one is never done.
    if (duration <= 0.0) return {position, loops >= 0, std::max(0, loops - 1), 0.0};
    const double full = loops < 0 ? std::numeric_limits<double>::infinity() : duration * loops;
    if (position >= full - kEndTolerance) return {full, true, loops - 1, duration};
    position = std::max(0.0, position);
    const int loopIndex = static_cast<int>(std::floor(position / duration));
    return {position, false, loopIndex, position - loopIndex * duration};
}

// A custom tween passes without a node because its accessors do the work. IsDestroying also rules
// out a node that still exists but is being torn down.
bool HasSubject(const TweenSlot& s) {
    if (s.property == TweenProperty::Custom) return true;
    Node* n = s.node.Get();
    return n && !n->IsDestroying();
}

// A lost target ends any tween, but a lost owner matters only if the tween has callbacks, caller
// accessors or a kind that may run the owner's code. A plain node move without callbacks outlives
// the component that started it.
bool LostItsHolder(const TweenSlot& s) {
    if (s.hasTarget && !s.target) return true;
    if (!s.hasOwner) return false;
    const bool runsOwnersCode = s.callerAccessors || s.kind == TweenKind::Sequence ||
                                s.kind == TweenKind::Callback || s.onUpdate || s.onStepComplete ||
                                s.onComplete || s.onKill;
    if (!runsOwnersCode) return false;
    Component* owner = s.owner.Get();
    return !owner || owner->node()->IsDestroying();
}
}  // namespace TweenPlayback

// Captures the start values as they are when it is called. Without a subject it returns false and
// leaves `started` unset.
bool TweenManager::Startup(TweenSlot& s) {
    if (!HasSubject(s)) return false;
    s.started = true;
    switch (s.kind) {
        case TweenKind::Vector: {
            s.start = ReadVector(s);
            // Starting at 3 with `end` 2, a relative tween aims for 5 (change 2) and an absolute
            // one for 2 (change -1).
            Vec4 goal = s.relative ? s.start + s.end : s.end;
            s.change = goal - s.start;
            break;
        }
        case TweenKind::Rotation: {
            s.startRotation = ReadRotation(s);
            if (!s.eulerRotation) {
                // Multiplying on the right makes a relative turn happen about the axes of the
                // start rotation.
                s.endRotation = s.relative ? s.startRotation * s.endRotation : s.endRotation;
                break;
            }
            Vec3 startAngles = s.property == TweenProperty::LocalRotation
                                   ? s.node->LocalEulerAngles()
                                   : Math::EulerAngles(s.startRotation);
            s.start = Vec4(startAngles, 0.0f);
            Vec3 goal(s.end);
            Vec3 change;
            if (s.relative || s.rotateMode == RotateMode::LocalAxisAdd ||
                s.rotateMode == RotateMode::WorldAxisAdd) {
                // Relative and axis-add tweens take the given angles as the amount to turn,
                // whatever the start angles are.
                change = goal;
            } else if (s.rotateMode == RotateMode::FastBeyond360) {
                // The plain difference keeps whole turns: from 10 to 730 degrees spins by 720.
                change = goal - startAngles;
            } else {
                // Each axis goes the short way round: from 350 to 10 degrees is +20, not -340.
                change =
                    Vec3(Math::DeltaAngle(startAngles.x, goal.x), Math::DeltaAngle(startAngles.y, goal.y),
                         Math::DeltaAngle(startAngles.z, goal.z));
            }
            s.change = Vec4(change, 0.0f);
            break;
        }
        case TweenKind::ShakePosition:
            s.start = ReadVector(s);
            break;
        case TweenKind::ShakeRotation:
            s.startRotation = ReadRotation(s);
            break;
        case TweenKind::Path: {
            Vec3 origin(ReadVector(s));
            // Apply takes the locked axes from this rotation.
            s.startRotation = ReadRotation(s);
            // The path begins where the target stands; the given points follow.
            s.pathPoints.insert(s.pathPoints.begin(), origin);
            // With the origin inserted there is at least one point, as Build requires. Startup
            // must run only once per filling of pathPoints, since another run would insert a
            // second origin.
            s.path.Build(s.pathPoints, s.pathOptions.type, s.pathOptions.closed, s.pathOptions.resolution);
            break;
        }
        case TweenKind::Callback:
        case TweenKind::Sequence:
            break;
    }
    return true;
}

bool TweenManager::Goto(uint32_t index, double position, bool callbacks) {
    TweenSlot& s = At(index);
    return s.kind == TweenKind::Sequence ? GotoSequence(index, position, callbacks)
                                         : GotoTweener(s, position, callbacks);
}

// Seeks to an absolute position: the value is written once, then onUpdate runs, then
// onStepComplete for each loop newly passed, then onComplete. A jump from 0 to 3.5 s in an endless
// 1 s tween writes one value but reports three loops.
bool TweenManager::GotoTweener(TweenSlot& s, double position, bool callbacks) {
    const LoopPlace place = Locate(s.duration, s.loops, position);
    const bool done = place.done;
    const int loopIndex = place.loopIndex;
    // A tween of no duration goes straight to its end value instead of dividing by zero.
    const float t = s.duration <= 0.0 ? 1.0f : static_cast<float>(place.cycle / s.duration);
    s.position = place.position;
    if (HasSubject(s)) Apply(s, t, loopIndex);
    // Apply may run a caller's setter, which can end this tween, so the state is checked before
    // any callback and again as the callbacks go on.
    if (s.state != SlotState::Active) return done;
    if (callbacks) Invoke(s.onUpdate);
    // A finished timeline still names its last loop, so that loop has to be added: 3 loops done
    // give index 2 and 3 reached.
    int reached = done ? loopIndex + 1 : loopIndex;
    if (reached < s.completedLoops) {
        // Played backwards by a sequence: forget the loops and the end it passed.
        s.completedLoops = reached;
        // Lets onComplete fire again when the playhead returns to the end.
        s.completeFired = false;
    }
    while (s.completedLoops < reached && s.state == SlotState::Active) {
        ++s.completedLoops;
        if (callbacks) Invoke(s.onStepComplete);
    }
    if (done && !s.completeFired && s.state == SlotState::Active) {
        // Set before the callback, so a seek made from inside onComplete does not fire it again.
        s.completeFired = true;
        if (callbacks) Invoke(s.onComplete);
    }
    return done;
}

void TweenManager::Apply(TweenSlot& s, float t, int loopIndex) {
    // Odd yoyo loops mirror time before easing, so the way back retraces the way out: t 0.25 in
    // loop 1 becomes 0.75.
    float u = s.loopType == LoopType::Yoyo && loopIndex % 2 == 1 ? 1.0f - t : t;
    // Each finished incremental loop adds one whole change: from 10 with change 5, loop 2 begins
    // at 20 when the ease starts at 0.
    float increments = s.loopType == LoopType::Incremental ? static_cast<float>(loopIndex) : 0.0f;
    switch (s.kind) {
        case TweenKind::Vector: {
            Vec4 v = s.start + s.change * (EaseOf(s, u) + increments);
            WriteVector(s, s.snapping ? Snap(v) : v);
            break;
        }
        case TweenKind::Rotation: {
            float e = EaseOf(s, u);
            if (!s.eulerRotation) {
                WriteRotation(s, Math::SlerpUnclamped(s.startRotation, s.endRotation, e));
                break;
            }
            Vec3 angles = Vec3(s.change) * (e + increments);
            switch (s.rotateMode) {
                case RotateMode::LocalAxisAdd:
                    // The order of the product picks the axes: on the right the turn is about the
                    // start rotation's own axes, on the left, as in the next case, about the
                    // world's.
                    WriteRotation(s, s.startRotation * Math::Euler(angles));
                    break;
                case RotateMode::WorldAxisAdd:
                    WriteRotation(s, Math::Euler(angles) * s.startRotation);
                    break;
                default:
                    WriteRotation(s, Math::Euler(Vec3(s.start) + angles));
                    break;
            }
            break;
        }
        case TweenKind::ShakePosition: {
            Vec4 v = s.start + Vec4(ShakeOffset(s, u), 0.0f);
            WriteVector(s, s.snapping ? Snap(v) : v);
            break;
        }
        case TweenKind::ShakeRotation:
            WriteRotation(s, s.startRotation * Math::Euler(ShakeOffset(s, u)));
            break;
        case TweenKind::Path: {
            // The eased value is a share of the path's length, so the ease alone shapes the speed.
            float e = EaseOf(s, u);
            Vec3 point = s.path.PointAt(e);
            WriteVector(s, Vec4(point, 0.0f));
            const PathOptions& o = s.pathOptions;
            if (o.lookAhead <= 0.0f) break;
            float aheadAt = e + o.lookAhead;
            // A closed path looks ahead across its seam: 0.95 + 0.1 wraps to 0.05.
            if (s.path.Closed()) aheadAt -= std::floor(aheadAt);
            Vec3 dir = s.path.PointAt(aheadAt) - point;
            if (Math::SqrLength(dir) < 1e-10f) break;  // at the open end: keep the last heading
            // The right-hand factor applies first and turns forwardAxis onto +Z, which
            // LookRotation then points along the path. With a forwardAxis of +X, the node's X side
            // leads.
            Quat look =
                Math::LookRotation(dir) * glm::inverse(Math::FromToRotation(Vec3(0, 0, 1), o.forwardAxis));
            if (o.lockRotation != kAxisNone) {
                // Locked axes keep the angles from the start of the tween, not the current ones;
                // locking X and Z leaves only the heading about Y.
                Vec3 angles = Math::EulerAngles(look), kept = Math::EulerAngles(s.startRotation);
                if (o.lockRotation & kAxisX) angles.x = kept.x;
                if (o.lockRotation & kAxisY) angles.y = kept.y;
                if (o.lockRotation & kAxisZ) angles.z = kept.z;
                look = Math::Euler(angles);
            }
            WriteRotation(s, look);
            break;
        }
        case TweenKind::Callback:
        case TweenKind::Sequence:
            break;
    }
}
