/*
 * Runs routines from an explicit stack, so a caller can advance them by hand. MoveNext steps the
 * top routine, pushes what it nests, pops what ends, and returns at the first wait for a frame.
 * The static helpers are routines written for this stepping, and they yield only next-frame waits
 * or nested routines.
 */
#include "game/flow/manual_coroutine.h"

#include <algorithm>
#include <exception>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/owner_scope.h"
#include "engine/core/time.h"

// hasOwner_ records that an owner was given, so that an empty owner_ later reads as "owner gone"
// and not as "never had one".
ManualCoroutine::ManualCoroutine(Routine routine, Component* owner) : owner_(owner), hasOwner_(owner) {
    _coroutines.push_back(std::move(routine));
}

bool ManualCoroutine::MoveNext() {
    if (hasOwner_ && (!owner_ || owner_->node()->IsDestroying())) {
        // Dropping the whole stack makes the end final: later calls find nothing to step.
        _coroutines.clear();
        return false;
    }
    // Without an owner the scope already in force is kept.
    OwnerScope scope(hasOwner_ ? owner_.Get() : OwnerScope::Current());
    while (!_coroutines.empty()) {
        Routine& top = _coroutines.back();
        if (!top.Valid()) return false;
        bool more;
        try {
            more = top.Step();
        } catch (const std::exception& e) {
            Log::Exception(std::string("ManualCoroutine: ") + e.what());
            _coroutines.clear();
            return false;
        }
        // The parent resumes within the same call, so returning from a nested routine costs no
        // extra frame.
        if (!more) {
            _coroutines.pop_back();
            continue;
        }
        RoutineYield& yielded = top.Yielded();
        if (yielded.kind == RoutineYield::Kind::NextFrame) return true;
        if (yielded.kind == RoutineYield::Kind::Nested && yielded.nested) {
            // The nested routine is moved out and the slot cleared before the push. The push may
            // reallocate the vector, so `top` must not be used after it; the loop fetches it
            // again.
            Routine nested = std::move(*yielded.nested);
            yielded.nested.reset();
            _coroutines.push_back(std::move(nested));
        }
        // Any other wait belongs to the engine's scheduler: step the same routine again.
    }
    return false;
}

Routine ManualCoroutine::CoWait(float duration, bool unscaleTime) {
    float t = 0;
    // The test comes before the addition and includes equality. With duration 0.5 and frames of
    // 0.25, t goes 0.25, 0.5, 0.75, which makes three frames.
    while (t <= duration) {
        t += unscaleTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        co_yield NextFrame{};
    }
}

Routine ManualCoroutine::CoLerp(float duration, std::function<void(float)> onUpdate, bool unscaleTime) {
    if (duration <= 0) {
        if (onUpdate) onUpdate(1.0f);
        co_return;
    }
    float t = 0;
    while (t < duration) {
        t += unscaleTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        // With duration 0.5 and frames of 0.2 the calls get 0.4, 0.8 and then 1, because 1.2 is
        // capped.
        if (onUpdate) onUpdate(std::min(t / duration, 1.0f));
        co_yield NextFrame{};
    }
}

Routine ManualCoroutine::CoWaitAll(std::vector<Routine> routines) {
    std::vector<std::shared_ptr<ManualCoroutine>> list;
    list.reserve(routines.size());
    // Each routine gets a stack of its own, so one can be deep in nested work while the others
    // advance.
    for (Routine& r : routines) list.push_back(std::make_shared<ManualCoroutine>(std::move(r)));
    co_yield CoWaitAll(std::move(list));
}

Routine ManualCoroutine::CoWaitAll(std::vector<std::shared_ptr<ManualCoroutine>> manualCoroutines) {
    for (;;) {
        bool any = false;
        // MoveNext stands left of the ||, so a true result from an earlier member cannot
        // short-circuit it and every non-null member is stepped.
        for (auto& member : manualCoroutines) any = (member && member->MoveNext()) || any;
        // An empty list ends here at once, without waiting for a frame.
        if (!any) co_return;
        co_yield NextFrame{};
    }
}
