#pragma once
// Steps a routine by hand, one step per MoveNext. Only the wait for the next frame and nested
// routines are honoured; any other wait (seconds, physics step, condition) is ignored and the same
// routine is stepped again at once.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

class Component;

class ManualCoroutine {
public:
    /// With an `owner`, the routine's code runs as that component's (what it starts dies with it)
    /// and ends once the owner is destroyed.
    explicit ManualCoroutine(Routine routine, Component* owner = nullptr);
    // Pooled: the enemies' glances start one per hit on every living enemy.
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { BlockPool::Free(p, size); }

    /// One step; false once the whole stack has finished. A routine that throws is logged and ends
    /// the stack.
    bool MoveNext();

    /// Lasts until more than `duration` seconds of frame time have passed, at least one frame.
    static Routine CoWait(float duration, bool unscaleTime = false);
    /// Calls onUpdate(t / duration, capped at 1) once per frame, ending with 1; never with 0. A duration
    /// of 0 or less calls onUpdate(1) at once and finishes without waiting.
    static Routine CoLerp(float duration, std::function<void(float)> onUpdate, bool unscaleTime = false);
    /// Steps every routine once per frame in list order until none has more to do.
    static Routine CoWaitAll(std::vector<Routine> routines);
    /// Steps every member once per frame, finished ones too, until a frame in which none returned true.
    static Routine CoWaitAll(std::vector<std::shared_ptr<ManualCoroutine>> manualCoroutines);

private:
    /// Bottom: the routine given to the constructor; top: the one being stepped.
    std::vector<Routine, BlockPoolAllocator<Routine>> _coroutines;
    Ref<Component> owner_;
    bool hasOwner_ = false;
};
