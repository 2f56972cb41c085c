#pragma once
// The world's tween runner: advances normal tweens after Update, late tweens after LateUpdate and
// fixed tweens in every physics step. Tween records are pooled in fixed blocks, so once the pool
// has grown to the game's peak, starting, running and ending tweens allocates nothing.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/world.h"
#include "engine/tween/tween_options.h"

struct TweenSlot;
enum class TweenKind : uint8_t;
class Object;

class TweenManager final : public WorldSystem {
public:
    explicit TweenManager(World& world);
    ~TweenManager() override;

    void OnPhase(WorldPhase phase) override;

    /// Kills every tween whose target is `target` (completing them first when `complete`); returns
    /// how many. Tweens inside sequences belong to their sequence and are left alone.
    int Kill(const Object* target, bool complete = false);
    /// Jumps every tween of `target` to its end and kills it; returns how many.
    int Complete(const Object* target, bool withCallbacks = true);
    int CountTweensOf(const Object* target) const;
    /// Running tweens (playing, paused or waiting out a delay); sequences count once.
    size_t ActiveCount() const { return activeCount_; }

    World& world() const { return world_; }
    /// Every manager alive, so handles can tell a dead world's manager from a live one.
    static bool IsLive(const TweenManager* manager);
    static std::span<TweenManager* const> LiveManagers();

    // The tween library's own entry points (Tween and Sequence handles).
    uint32_t Create(TweenKind kind);
    TweenSlot& At(uint32_t index) const;
    /// The active slot behind a handle, or null.
    TweenSlot* Find(uint32_t index, uint32_t generation) const;
    void SetUpdateType(uint32_t index, UpdateType type);
    void CompleteTween(uint32_t index, bool withCallbacks);
    /// Kills at once; `notify` runs the kill callback.
    void KillTween(uint32_t index, bool notify);
    /// Moves a fresh top-level tween into a sequence; false (logged) when it cannot be nested.
    bool Adopt(uint32_t sequence, uint32_t child);
    /// Length of a tween including its delay and loops (one loop for endless ones).
    float FullDuration(uint32_t index) const;
    /// Grows the buffers of `count` free records, none grown yet, for tweens of `kind` (a sequence,
    /// shake or path) of `length` items, waypoints or points.
    void Reserve(TweenKind kind, size_t count, size_t length);

private:
    static constexpr size_t kBlockSize = 256;
    size_t Capacity() const { return blocks_.size() * kBlockSize; }
    void AddBlock();

    void Step(uint32_t index, float dt);
    bool Startup(TweenSlot& s);
    /// Moves a tween to `position` (seconds after its delay); true once it has reached its end.
    bool Goto(uint32_t index, double position, bool callbacks);
    bool GotoTweener(TweenSlot& s, double position, bool callbacks);
    bool GotoSequence(uint32_t index, double position, bool callbacks);
    void PlaySequence(uint32_t index, double from, double to, bool callbacks);
    void RewindSequence(uint32_t index);
    void GotoChild(uint32_t child, double local, bool callbacks);
    void Apply(TweenSlot& s, float t, int loopIndex);
    void Compact();
    void ResetSlot(TweenSlot& s);

    World& world_;
    std::vector<std::unique_ptr<TweenSlot[]>> blocks_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> dead_;
    /// Top-level tweens per UpdateType; kNoSlot marks an entry that left the list.
    std::vector<uint32_t> lists_[3];
    size_t activeCount_ = 0;
    int walking_ = 0;
};
