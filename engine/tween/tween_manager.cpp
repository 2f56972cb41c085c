#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine_assert.h"
#include <limits>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_slot.h"

namespace {
std::vector<TweenManager*>& Live() {
    static std::vector<TweenManager*> live;
    return live;
}

constexpr double kEndTolerance = 1e-6;

float EaseOf(const TweenSlot& s, float t) {
    if (s.useCurve) {
        float length = s.curve.Duration();
        return s.curve.Evaluate(t * (length > 0.0f ? length : 1.0f));
    }
    return Easing::Evaluate(s.ease, t, s.overshoot, s.period);
}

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

/// A node-driven tween whose node is gone (or on its way out) cannot run.
bool HasSubject(const TweenSlot& s) {
    if (s.property == TweenProperty::Custom) return true;
    Node* n = s.node.Get();
    return n && !n->IsDestroying();
}

Vec4 Snap(Vec4 v) {
    return Vec4(std::round(v.x), std::round(v.y), std::round(v.z), std::round(v.w));
}

Vec3 ShakeOffset(const TweenSlot& s, float t) {
    if (t >= 1.0f || s.offsets.empty()) return Vec3(0.0f);  // home exactly, whatever the rounding
    float time = t * s.duration;
    Vec3 from(0.0f);
    for (size_t i = 0; i < s.offsets.size(); ++i) {
        float d = s.segmentDurations[i];
        if (time <= d || i + 1 == s.offsets.size()) {
            float u = d > 0.0f ? Math::Clamp01(time / d) : 1.0f;
            return Math::LerpUnclamped(from, s.offsets[i], EaseOf(s, u));
        }
        time -= d;
        from = s.offsets[i];
    }
    return Vec3(0.0f);
}

void Invoke(const std::function<void()>& fn) {
    if (fn) fn();
}
}  // namespace

TweenManager::TweenManager(World& world) : world_(world) {
    world.Subscribe(WorldPhase::FixedBeforeStep, this);
    world.Subscribe(WorldPhase::AfterUpdate, this);
    world.Subscribe(WorldPhase::AfterLateUpdate, this);
    for (auto& list : lists_) list.reserve(kBlockSize);
    Live().push_back(this);
}

TweenManager::~TweenManager() {
    std::erase(Live(), this);
}

bool TweenManager::IsLive(const TweenManager* manager) {
    auto& live = Live();
    return manager && std::find(live.begin(), live.end(), manager) != live.end();
}

std::span<TweenManager* const> TweenManager::LiveManagers() {
    return Live();
}

TweenSlot& SlotOf(const Tween& tween) {
    TweenManager* m = nullptr;
    uint32_t index = 0;
    tween.Resolve(m, index);
    FLING_ASSERT(m, "a tween handle that belongs to no tween manager");
    return m->At(index);
}

TweenSlot& TweenManager::At(uint32_t index) const {
    FLING_ASSERT(index < Capacity(), "tween slot index beyond the pool");
    return blocks_[index / kBlockSize][index % kBlockSize];
}

TweenSlot* TweenManager::Find(uint32_t index, uint32_t generation) const {
    if (index == kNoSlot || index >= Capacity()) return nullptr;
    TweenSlot& s = At(index);
    return s.generation == generation && s.state == SlotState::Active ? &s : nullptr;
}

uint32_t TweenManager::Create(TweenKind kind) {
    if (free_.empty()) {
        size_t base = Capacity();
        blocks_.push_back(std::make_unique<TweenSlot[]>(kBlockSize));
        // Reserve for the new block now, so ending tweens never grows these lists.
        free_.reserve(Capacity());
        dead_.reserve(Capacity());
        for (auto& list : lists_) list.reserve(Capacity());
        for (size_t i = kBlockSize; i-- > 0;) free_.push_back(static_cast<uint32_t>(base + i));
    }
    uint32_t index = free_.back();
    free_.pop_back();
    TweenSlot& s = At(index);
    ResetSlot(s);
    s.state = SlotState::Active;
    s.kind = kind;
    lists_[static_cast<int>(UpdateType::Normal)].push_back(index);
    ++activeCount_;
    return index;
}

void TweenManager::ResetSlot(TweenSlot& s) {
    // Field by field so the pooled vectors keep their capacity.
    uint32_t generation = s.generation;
    s.kind = TweenKind::Vector;
    s.property = TweenProperty::Custom;
    s.eulerRotation = false;
    s.rotateMode = RotateMode::Fast;
    s.updateType = UpdateType::Normal;
    s.ignoreTimeScale = s.relative = s.snapping = s.started = s.paused = false;
    s.hasTarget = s.completeFired = s.useCurve = s.busy = false;
    s.pendingComplete = 0;
    s.axisMask = 0xF;
    s.loopType = LoopType::Restart;
    s.loops = 1;
    s.completedLoops = 0;
    s.duration = s.delay = s.delayElapsed = 0;
    s.position = s.sequenceLocal = 0;
    s.ease = Ease::Unset;
    s.overshoot = Easing::kOwnOvershoot;
    s.period = 0;
    s.curve.keys.clear();
    s.target.Reset();
    s.node.Reset();
    s.parent = kNoSlot;
    s.start = s.end = s.change = Vec4(0.0f);
    s.startRotation = s.endRotation = Math::Identity();
    s.get = nullptr;
    s.set = nullptr;
    s.getRotation = nullptr;
    s.setRotation = nullptr;
    s.onUpdate = s.onStepComplete = s.onComplete = s.onKill = nullptr;
    s.offsets.clear();
    s.segmentDurations.clear();
    s.pathPoints.clear();
    s.pathOptions = PathOptions{};
    s.items.clear();
    s.lastInsertTime = 0;
    s.sequenceHead = -1;
    s.sequenceLoop = 0;
    s.generation = generation;
}

void TweenManager::SetUpdateType(uint32_t index, UpdateType type) {
    TweenSlot& s = At(index);
    if (s.parent != kNoSlot || s.updateType == type) {
        s.updateType = type;
        return;
    }
    auto& from = lists_[static_cast<int>(s.updateType)];
    for (size_t i = from.size(); i-- > 0;)
        if (from[i] == index) {
            from[i] = kNoSlot;
            break;
        }
    s.updateType = type;
    lists_[static_cast<int>(type)].push_back(index);
}

float TweenManager::FullDuration(uint32_t index) const {
    const TweenSlot& s = At(index);
    return s.delay + s.duration * static_cast<float>(std::max(1, s.loops));
}

bool TweenManager::Adopt(uint32_t sequence, uint32_t child) {
    TweenSlot& c = At(child);
    if (child == sequence || c.parent != kNoSlot || c.started || c.position > 0 || c.delayElapsed > 0) {
        Log::Error("Sequence: a tween can join one sequence only, before it has started playing");
        return false;
    }
    if (c.loops < 0) {
        Log::Warning("Sequence: a nested tween cannot loop forever; it plays once");
        c.loops = 1;
    }
    auto& list = lists_[static_cast<int>(c.updateType)];
    for (size_t i = list.size(); i-- > 0;)
        if (list[i] == child) {
            list[i] = kNoSlot;
            break;
        }
    c.parent = sequence;
    --activeCount_;
    return true;
}

// Frame -------------------------------------------------------------------------------------------

void TweenManager::OnPhase(WorldPhase phase) {
    UpdateType type;
    float dt, unscaled;
    switch (phase) {
        case WorldPhase::FixedBeforeStep: {
            type = UpdateType::Fixed;
            dt = Time::FixedDeltaTime();
            float scale = Time::TimeScale();
            unscaled = scale > 0.0f ? dt / scale : dt;
            break;
        }
        case WorldPhase::AfterUpdate:
            type = UpdateType::Normal;
            dt = Time::DeltaTime();
            unscaled = Time::UnscaledDeltaTime();
            break;
        case WorldPhase::AfterLateUpdate:
            type = UpdateType::Late;
            dt = Time::DeltaTime();
            unscaled = Time::UnscaledDeltaTime();
            break;
        default:
            return;
    }
    Compact();
    auto& list = lists_[static_cast<int>(type)];
    ++walking_;
    // Tweens started by callbacks during the walk are appended and first run next time.
    size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        uint32_t index = list[i];
        if (index == kNoSlot) continue;
        TweenSlot& s = At(index);
        if (s.state != SlotState::Active || s.updateType != type) continue;
        Step(index, s.ignoreTimeScale ? unscaled : dt);
    }
    --walking_;
    Compact();
}

// Dead records are recycled only here, at the edges of a phase, where none of their callbacks can
// be running; a callback that kills its own tween therefore never destroys itself.
void TweenManager::Compact() {
    if (walking_ > 0) return;
    if (dead_.empty()) {
        for (auto& list : lists_)
            if (!list.empty() && std::find(list.begin(), list.end(), kNoSlot) != list.end())
                std::erase(list, kNoSlot);
        return;
    }
    for (auto& list : lists_)
        std::erase_if(list, [&](uint32_t i) { return i == kNoSlot || At(i).state != SlotState::Active; });
    for (uint32_t index : dead_) {
        TweenSlot& s = At(index);
        ResetSlot(s);  // releases callbacks and captured state now that none of them runs
        s.state = SlotState::Free;
        free_.push_back(index);
    }
    dead_.clear();
}

void TweenManager::Step(uint32_t index, float dt) {
    TweenSlot& s = At(index);
    if (s.paused) return;
    if ((s.hasTarget && !s.target) || !HasSubject(s)) {
        KillTween(index, false);  // the target is gone: die silently
        return;
    }
    if (s.delayElapsed < s.delay) {
        s.delayElapsed += dt;
        if (s.delayElapsed < s.delay) return;
        dt = s.delayElapsed - s.delay;
        s.delayElapsed = s.delay;
    }
    if (!s.started && !Startup(s)) {
        KillTween(index, false);
        return;
    }
    s.busy = true;
    bool done = Goto(index, s.position + dt, true);
    s.busy = false;
    if (s.state != SlotState::Active) return;
    if (s.pendingComplete) {
        CompleteTween(index, s.pendingComplete == 2);
    } else if (done) {
        KillTween(index, true);
    }
}

bool TweenManager::Startup(TweenSlot& s) {
    if (!HasSubject(s)) return false;
    s.started = true;
    switch (s.kind) {
        case TweenKind::Vector: {
            s.start = ReadVector(s);
            Vec4 goal = s.relative ? s.start + s.end : s.end;
            s.change = goal - s.start;
            break;
        }
        case TweenKind::Rotation: {
            s.startRotation = ReadRotation(s);
            if (!s.eulerRotation) {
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
                change = goal;
            } else if (s.rotateMode == RotateMode::FastBeyond360) {
                change = goal - startAngles;
            } else {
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
            s.startRotation = ReadRotation(s);
            // The path begins where the target stands; the given points follow.
            s.pathPoints.insert(s.pathPoints.begin(), origin);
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

namespace {
/// Where a timeline of `loops` loops (-1: endless) of `duration` seconds stands at `position`.
struct LoopPlace {
    double position;  ///< clamped to the timeline
    bool done;
    int loopIndex;
    double cycle;  ///< seconds into that loop (the whole loop once done)
};

LoopPlace Locate(double duration, int loops, double position) {
    if (duration <= 0.0) return {position, loops >= 0, std::max(0, loops - 1), 0.0};
    const double full = loops < 0 ? std::numeric_limits<double>::infinity() : duration * loops;
    if (position >= full - kEndTolerance) return {full, true, loops - 1, duration};
    position = std::max(0.0, position);
    const int loopIndex = static_cast<int>(std::floor(position / duration));
    return {position, false, loopIndex, position - loopIndex * duration};
}
}  // namespace

bool TweenManager::GotoTweener(TweenSlot& s, double position, bool callbacks) {
    const LoopPlace place = Locate(s.duration, s.loops, position);
    const bool done = place.done;
    const int loopIndex = place.loopIndex;
    const float t = s.duration <= 0.0 ? 1.0f : static_cast<float>(place.cycle / s.duration);
    s.position = place.position;
    if (HasSubject(s)) Apply(s, t, loopIndex);
    if (s.state != SlotState::Active) return done;
    if (callbacks) Invoke(s.onUpdate);
    int reached = done ? loopIndex + 1 : loopIndex;
    if (reached < s.completedLoops) {
        // Played backwards by a sequence: forget the loops and the end it passed.
        s.completedLoops = reached;
        s.completeFired = false;
    }
    while (s.completedLoops < reached && s.state == SlotState::Active) {
        ++s.completedLoops;
        if (callbacks) Invoke(s.onStepComplete);
    }
    if (done && !s.completeFired && s.state == SlotState::Active) {
        s.completeFired = true;
        if (callbacks) Invoke(s.onComplete);
    }
    return done;
}

void TweenManager::Apply(TweenSlot& s, float t, int loopIndex) {
    float u = s.loopType == LoopType::Yoyo && loopIndex % 2 == 1 ? 1.0f - t : t;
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
            float e = EaseOf(s, u);
            Vec3 point = s.path.PointAt(e);
            WriteVector(s, Vec4(point, 0.0f));
            const PathOptions& o = s.pathOptions;
            if (o.lookAhead <= 0.0f) break;
            float aheadAt = e + o.lookAhead;
            if (s.path.Closed()) aheadAt -= std::floor(aheadAt);
            Vec3 dir = s.path.PointAt(aheadAt) - point;
            if (Math::SqrLength(dir) < 1e-10f) break;  // at the open end: keep the last heading
            Quat look =
                Math::LookRotation(dir) * glm::inverse(Math::FromToRotation(Vec3(0, 0, 1), o.forwardAxis));
            if (o.lockRotation != kAxisNone) {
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

// Sequences ---------------------------------------------------------------------------------------

bool TweenManager::GotoSequence(uint32_t index, double position, bool callbacks) {
    TweenSlot& s = At(index);
    const double duration = s.duration;
    const LoopPlace place = Locate(duration, s.loops, position);
    const bool done = place.done;
    const int loopIndex = place.loopIndex;
    const double cycle = place.cycle;
    s.position = place.position;
    bool yoyo = s.loopType == LoopType::Yoyo;
    // Close the loops left behind: play each to its end, then rewind (restart) or turn (yoyo).
    if (loopIndex > s.sequenceLoop + 2) {
        s.sequenceLoop = loopIndex - 1;
        if (!yoyo) RewindSequence(index);
    }
    while (s.sequenceLoop < loopIndex && s.state == SlotState::Active) {
        bool backwards = yoyo && s.sequenceLoop % 2 == 1;
        double end = backwards ? 0.0 : duration;
        PlaySequence(index, s.sequenceHead, end, callbacks);
        ++s.sequenceLoop;
        ++s.completedLoops;
        if (callbacks) Invoke(s.onStepComplete);
        if (yoyo) {
            s.sequenceHead = end;
        } else {
            RewindSequence(index);
            s.sequenceHead = -1.0;
        }
    }
    if (s.state != SlotState::Active) return done;
    double head = yoyo && loopIndex % 2 == 1 ? duration - cycle : cycle;
    PlaySequence(index, s.sequenceHead, head, callbacks);
    s.sequenceHead = head;
    if (s.state != SlotState::Active) return done;
    if (callbacks) Invoke(s.onUpdate);
    if (done && !s.completeFired && s.state == SlotState::Active) {
        s.completeFired = true;
        ++s.completedLoops;
        if (callbacks) Invoke(s.onStepComplete);
        if (callbacks && s.state == SlotState::Active) Invoke(s.onComplete);
    }
    return done;
}

void TweenManager::PlaySequence(uint32_t index, double from, double to, bool callbacks) {
    TweenSlot& s = At(index);
    size_t count = s.items.size();
    if (to >= from) {
        for (size_t i = 0; i < count && s.state == SlotState::Active; ++i) {
            const SequenceItem& item = s.items[i];
            if (item.child == kNoSlot) {
                if (callbacks && item.time > from && item.time <= to) Invoke(item.callback);
            } else if (to >= item.time || At(item.child).started) {
                GotoChild(item.child, to - item.time, callbacks);
            }
        }
    } else {
        for (size_t i = count; i-- > 0 && s.state == SlotState::Active;) {
            const SequenceItem& item = s.items[i];
            if (item.child == kNoSlot) {
                if (callbacks && item.time >= to && item.time < from) Invoke(item.callback);
            } else if (At(item.child).started) {
                GotoChild(item.child, to - item.time, callbacks);
            }
        }
    }
}

void TweenManager::RewindSequence(uint32_t index) {
    TweenSlot& s = At(index);
    for (size_t i = s.items.size(); i-- > 0;) {
        uint32_t child = s.items[i].child;
        if (child == kNoSlot || !At(child).started) continue;
        GotoChild(child, 0.0, false);
        TweenSlot& c = At(child);
        c.completedLoops = 0;
        c.completeFired = false;
        if (c.kind == TweenKind::Sequence) {
            c.sequenceHead = -1.0;
            c.sequenceLoop = 0;
        }
    }
}

void TweenManager::GotoChild(uint32_t child, double local, bool callbacks) {
    TweenSlot& c = At(child);
    double full = FullDuration(child);
    local = std::clamp(local, 0.0, full);
    // A child whose time has not moved is left alone, so a finished tween stops writing.
    if (c.started && local == c.sequenceLocal) return;
    c.sequenceLocal = local;
    double afterDelay = local - c.delay;
    if (afterDelay < 0.0) {
        if (!c.started) return;
        afterDelay = 0.0;
    }
    if (c.hasTarget && !c.target) return;
    if (!c.started && !Startup(c)) return;
    Goto(child, afterDelay, callbacks);
}

// Completing and killing --------------------------------------------------------------------------

void TweenManager::CompleteTween(uint32_t index, bool withCallbacks) {
    TweenSlot& s = At(index);
    if (s.state != SlotState::Active || s.parent != kNoSlot) return;
    if (s.busy) {
        s.pendingComplete = withCallbacks ? 2 : 1;
        return;
    }
    s.pendingComplete = 0;
    if (s.hasTarget && !s.target) {
        KillTween(index, false);
        return;
    }
    if (!s.started && !Startup(s)) {
        KillTween(index, false);
        return;
    }
    s.delayElapsed = s.delay;
    if (s.loops < 0) {
        // An endless tween ends with the loop it is in.
        int current = s.duration > 0 ? static_cast<int>(std::floor(s.position / s.duration)) : 0;
        s.loops = current + 1;
    }
    s.busy = true;
    Goto(index, static_cast<double>(s.duration) * s.loops, withCallbacks);
    s.busy = false;
    KillTween(index, true);
}

void TweenManager::KillTween(uint32_t index, bool notify) {
    TweenSlot& s = At(index);
    if (s.state != SlotState::Active) return;
    s.state = SlotState::Dead;
    ++s.generation;
    if (s.parent == kNoSlot) --activeCount_;
    dead_.push_back(index);
    for (const SequenceItem& item : s.items)
        if (item.child != kNoSlot) KillTween(item.child, notify);
    if (notify) Invoke(s.onKill);
}

int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    for (auto& list : lists_) {
        size_t count = list.size();
        for (size_t i = 0; i < count; ++i) {
            uint32_t index = list[i];
            if (index == kNoSlot) continue;
            TweenSlot& s = At(index);
            if (s.state != SlotState::Active || !s.hasTarget || s.target.Get() != target) continue;
            ++killed;
            if (complete)
                CompleteTween(index, true);
            else
                KillTween(index, true);
        }
    }
    return killed;
}

int TweenManager::Complete(const Object* target, bool withCallbacks) {
    if (!target) return 0;
    int completed = 0;
    for (auto& list : lists_) {
        size_t count = list.size();
        for (size_t i = 0; i < count; ++i) {
            uint32_t index = list[i];
            if (index == kNoSlot) continue;
            TweenSlot& s = At(index);
            if (s.state != SlotState::Active || !s.hasTarget || s.target.Get() != target) continue;
            ++completed;
            CompleteTween(index, withCallbacks);
        }
    }
    return completed;
}

int TweenManager::CountTweensOf(const Object* target) const {
    int count = 0;
    for (auto& list : lists_)
        for (uint32_t index : list)
            if (index != kNoSlot && At(index).state == SlotState::Active && At(index).hasTarget &&
                At(index).target.Get() == target)
                ++count;
    return count;
}
