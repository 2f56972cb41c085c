/*
 * Keeps tween records in a growing pool and advances them from three world phases, each walking
 * the list of its own update type. A record leaves the free list in Create, runs through Step
 * until it is done or killed, then waits in the dead list until Compact resets it and frees its
 * index. Killing raises the record's generation, which is how Find turns away handles to an ended
 * tween. Callbacks may start, move or kill tweens in mid-walk, so entries leaving a list are
 * overwritten with kNoSlot and erased only when no walk is running.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine_assert.h"
#include "engine/core/log.h"
#include "engine/core/owner_scope.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_playback.h"
#include "engine/tween/tween_slot.h"

namespace {
// Built on first use, so it exists before the first manager adds itself.
std::vector<TweenManager*>& Live() {
    static std::vector<TweenManager*> live;
    return live;
}
}  // namespace

using namespace TweenPlayback;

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

// Compares addresses without reading through the pointer, so it can be asked about a manager that
// is already destroyed.
bool TweenManager::IsLive(const TweenManager* manager) {
    auto& live = Live();
    return manager && std::find(live.begin(), live.end(), manager) != live.end();
}

// The view lasts only until the next manager is created or destroyed, since either changes the
// vector behind it.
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
    // With blocks of 256, index 300 is entry 44 of block 1. Blocks are separate allocations, so a
    // TweenSlot reference stays valid when a callback makes the pool grow.
    return blocks_[index / kBlockSize][index % kBlockSize];
}

TweenSlot* TweenManager::Find(uint32_t index, uint32_t generation) const {
    if (index == kNoSlot || index >= Capacity()) return nullptr;
    TweenSlot& s = At(index);
    // Both tests matter: a reused record is active again but has a newer generation, and a free
    // one keeps its last generation without being active.
    return s.generation == generation && s.state == SlotState::Active ? &s : nullptr;
}

void TweenManager::AddBlock() {
    // Read before the block is added, because Capacity() grows with it; this is the first new
    // index.
    size_t base = Capacity();
    blocks_.push_back(std::make_unique<TweenSlot[]>(kBlockSize));
    // Reserve for the new block now, so ending tweens never grows these lists.
    free_.reserve(Capacity());
    dead_.reserve(Capacity());
    for (auto& list : lists_) list.reserve(Capacity());
    // Pushed in descending order so that the lowest index is taken from the back first: a first
    // block hands out 0, then 1, and so on.
    for (size_t i = kBlockSize; i-- > 0;) free_.push_back(static_cast<uint32_t>(base + i));
}

namespace {
/// Holds a buffer a sequence, shake or path grew.
bool Grown(const TweenSlot& s) {
    return s.items.capacity() > 0 || s.offsets.capacity() > 0 || s.pathPoints.capacity() > 0;
}
}  // namespace

// Walks the free list from the back and adds a block when it runs out. Asking for 300 records of
// an empty pool grows 256 from the first block and 44 from a second.
void TweenManager::Reserve(TweenKind kind, size_t count, size_t length) {
    // A sequence, shake or path takes the free record grown most for its kind (see Create), so
    // these serve first; records grown for another kind are left to it.
    for (size_t k = free_.size(); count > 0; --k) {
        if (k == 0) {
            AddBlock();
            k = free_.size();
        }
        TweenSlot& s = At(free_[k - 1]);
        // Skipping does not lower `count`, so the caller still gets the full number of newly grown
        // records.
        if (Grown(s)) continue;
        switch (kind) {
            case TweenKind::Sequence:
                s.items.reserve(length);
                break;
            case TweenKind::ShakePosition:
            case TweenKind::ShakeRotation:
                s.offsets.reserve(length);
                s.segmentDurations.reserve(length);
                break;
            case TweenKind::Path:
                s.pathPoints.reserve(length);
                break;
            default:
                return;  // other kinds keep nothing that grows
        }
        --count;
    }
}

// Returns the index of an active top-level tween in the Normal list; SetUpdateType or Adopt may
// move it from there. The reference taken from At stays good, but the index must be paired with
// the generation to outlive the tween.
uint32_t TweenManager::Create(TweenKind kind) {
    if (free_.empty()) AddBlock();
    // A sequence, shake or path takes the free record whose buffer earlier ones of its kind grew
    // most, so that steady play does not grow another.
    auto grown = [this, kind](uint32_t i) -> size_t {
        const TweenSlot& f = At(i);
        switch (kind) {
            case TweenKind::Sequence:
                return f.items.capacity();
            case TweenKind::ShakePosition:
            case TweenKind::ShakeRotation:
                return f.offsets.capacity();
            case TweenKind::Path:
                return f.pathPoints.capacity();
            default:
                return 0;
        }
    };
    if (kind == TweenKind::Sequence || kind == TweenKind::ShakePosition || kind == TweenKind::ShakeRotation ||
        kind == TweenKind::Path) {
        // Starts from the back entry and replaces it only for a strictly larger buffer, so ties
        // leave the order alone.
        size_t best = free_.size() - 1;
        for (size_t i = 0; i + 1 < free_.size(); ++i)
            if (grown(free_[i]) > grown(free_[best])) best = i;
        std::swap(free_[best], free_.back());
    } else if (Grown(At(free_.back())) && !Grown(At(free_.front()))) {
        // Others keep nothing that grows: they leave the grown records to the kinds that do.
        std::swap(free_.front(), free_.back());
    }
    uint32_t index = free_.back();
    free_.pop_back();
    TweenSlot& s = At(index);
    ResetSlot(s);
    s.state = SlotState::Active;
    s.kind = kind;
    // Code running inside an OwnerScope becomes the owner. Step and CompleteTween open such a
    // scope, so tweens started in callbacks inherit the owner.
    if (Component* running = OwnerScope::Current()) {
        s.owner.Reset(running);
        s.hasOwner = true;
    }
    lists_[static_cast<int>(UpdateType::Normal)].push_back(index);
    ++activeCount_;
    return index;
}

namespace {
/// Hands a pooled buffer, emptied, to the fresh record so it keeps its capacity.
template <class T>
void Reuse(std::vector<T>& fresh, std::vector<T>& old) {
    // clear() keeps the capacity, and the swap then moves the storage across without allocating.
    old.clear();
    fresh.swap(old);
}
}  // namespace

void TweenManager::ResetSlot(TweenSlot& s) {
    // By value, so no field can carry over into the next tween; a buffer left out of the list
    // below merely starts without capacity.
    TweenSlot fresh;
    // The generation must survive the reset. If a kill raised it from 4 to 5 and it went back to
    // its initial value, an old handle could match a later tween.
    fresh.generation = s.generation;
    Reuse(fresh.curve.keys, s.curve.keys);
    Reuse(fresh.offsets, s.offsets);
    Reuse(fresh.segmentDurations, s.segmentDurations);
    Reuse(fresh.pathPoints, s.pathPoints);
    Reuse(fresh.items, s.items);
    // Must come after the buffers were swapped out, as the assignment discards whatever the old
    // record still holds.
    s = std::move(fresh);
}

void TweenManager::SetUpdateType(uint32_t index, UpdateType type) {
    TweenSlot& s = At(index);
    // A nested tween is in no list, so only its field changes.
    if (s.parent != kNoSlot || s.updateType == type) {
        s.updateType = type;
        return;
    }
    auto& from = lists_[static_cast<int>(s.updateType)];
    for (size_t i = from.size(); i-- > 0;)
        if (from[i] == index) {
            // Blanked rather than erased, because OnPhase may be walking this list by position and
            // erasing would make it skip an entry.
            from[i] = kNoSlot;
            break;
        }
    s.updateType = type;
    lists_[static_cast<int>(type)].push_back(index);
}

float TweenManager::FullDuration(uint32_t index) const {
    const TweenSlot& s = At(index);
    // Delay 0.5, duration 2 and 3 loops give 6.5; with loops at -1 the result is 2.5.
    return s.delay + s.duration * static_cast<float>(std::max(1, s.loops));
}

bool TweenManager::Adopt(uint32_t sequence, uint32_t child) {
    TweenSlot& c = At(child);
    // All checks come before any change, so a refused child keeps running as a top-level tween.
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
    // The count covers top-level tweens only; KillTween likewise leaves it alone for a record with
    // a parent.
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
            // Undoes the time scale: a step of 0.02 at scale 0.5 counts as 0.04 for tweens that
            // ignore it. A scale of zero would divide by zero, so the plain step is used.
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
    // Holds off Compact for the whole walk, even if a callback leads to another phase being run
    // inside this one.
    ++walking_;
    // Tweens started by callbacks during the walk are appended and first run next time.
    size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        // Read by position each time, since a callback may append to the list and reallocate its
        // storage.
        uint32_t index = list[i];
        if (index == kNoSlot) continue;
        TweenSlot& s = At(index);
        // A tween killed earlier in this walk is still listed until Compact runs, so its state has
        // to be checked.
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
        // Without deaths, blank entries can still come from SetUpdateType and Adopt.
        for (auto& list : lists_)
            if (!list.empty() && std::find(list.begin(), list.end(), kNoSlot) != list.end())
                std::erase(list, kNoSlot);
        return;
    }
    // The lists are cleaned before any index is freed. A stale entry left behind would make the
    // next tween using that index run twice per phase.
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
    if (LostItsHolder(s) || !HasSubject(s)) {
        KillTween(index, false);  // die silently: what the callbacks would touch is gone
        return;
    }
    // Tweens the callbacks start belong to this tween's owner.
    OwnerScope scope(s.owner.Get());
    if (s.delayElapsed < s.delay) {
        s.delayElapsed += dt;
        if (s.delayElapsed < s.delay) return;
        // Time beyond the delay goes into the tween: delay 0.5, elapsed 0.48 and a step of 0.05
        // leave 0.03 to play.
        dt = s.delayElapsed - s.delay;
        s.delayElapsed = s.delay;
    }
    // Startup waits until the delay has passed and runs once; a failure ends the tween without its
    // kill callback.
    if (!s.started && !Startup(s)) {
        KillTween(index, false);
        return;
    }
    // While set, a CompleteTween call from a callback is only noted in pendingComplete, so Goto is
    // not entered again for the same tween.
    s.busy = true;
    bool done = Goto(index, s.position + dt, true);
    s.busy = false;
    // A callback may have killed the tween, in which case its ending has already been handled.
    if (s.state != SlotState::Active) return;
    if (s.pendingComplete) {
        // Needs `busy` cleared first, or the request would just be noted again. The value 2 means
        // with callbacks, 1 without.
        CompleteTween(index, s.pendingComplete == 2);
    } else if (done) {
        KillTween(index, true);
    }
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
    if (LostItsHolder(s)) {
        KillTween(index, false);
        return;
    }
    OwnerScope scope(s.owner.Get());
    if (!s.started && !Startup(s)) {
        KillTween(index, false);
        return;
    }
    // Completing skips whatever is left of the delay.
    s.delayElapsed = s.delay;
    if (s.loops < 0) {
        // An endless tween ends with the loop it is in.
        int current = s.duration > 0 ? static_cast<int>(std::floor(s.position / s.duration)) : 0;
        // With duration 2 and position 5 the tween is in loop 2, counted from zero, so it gets 3
        // loops and ends at 6.
        s.loops = current + 1;
    }
    s.busy = true;
    Goto(index, static_cast<double>(s.duration) * s.loops, withCallbacks);
    s.busy = false;
    // The kill callback runs even when `withCallbacks` is false. If a callback in Goto already
    // killed the tween, this does nothing.
    KillTween(index, true);
}

void TweenManager::KillTween(uint32_t index, bool notify) {
    TweenSlot& s = At(index);
    if (s.state != SlotState::Active) return;
    // Set before any callback runs, so a kill callback that kills the same tween again returns at
    // the check above.
    s.state = SlotState::Dead;
    // Handles stop matching at once, although the record itself stays intact until Compact.
    ++s.generation;
    if (s.parent == kNoSlot) --activeCount_;
    dead_.push_back(index);
    // Children get the same `notify`, and their kill callbacks run before the sequence's own.
    for (const SequenceItem& item : s.items)
        if (item.child != kNoSlot) KillTween(item.child, notify);
    if (notify) Invoke(s.onKill);
}

int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    for (auto& list : lists_) {
        // Fixed before the loop so that tweens started by the callbacks are not killed as well.
        size_t count = list.size();
        for (size_t i = 0; i < count; ++i) {
            uint32_t index = list[i];
            if (index == kNoSlot) continue;
            TweenSlot& s = At(index);
            if (s.state != SlotState::Active || !s.hasTarget || s.target.Get() != target) continue;
            // Counts a busy tween too, though its completion is put off until its current step
            // returns.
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
            // Tweens are killed after the jump whatever `withCallbacks` says; the flag only
            // governs callbacks on the way.
            CompleteTween(index, withCallbacks);
        }
    }
    return completed;
}

// Checks the state so that killed tweens still listed before the next Compact are left out.
int TweenManager::CountTweensOf(const Object* target) const {
    int count = 0;
    for (auto& list : lists_)
        for (uint32_t index : list)
            if (index != kNoSlot && At(index).state == SlotState::Active && At(index).hasTarget &&
                At(index).target.Get() == target)
                ++count;
    return count;
}
