#pragma once
// Internal to the tween library: what the pool, tweeners and sequences share while they play.
#include <functional>

struct TweenSlot;

namespace TweenPlayback {
/// Where a timeline of `loops` loops (-1: endless) of `duration` seconds stands at `position`.
struct LoopPlace {
    double position;  ///< clamped to the timeline
    bool done;
    int loopIndex;
    double cycle;  ///< seconds into that loop (the whole loop once done)
};
LoopPlace Locate(double duration, int loops, double position);

/// A node-driven tween whose node is gone (or on its way out) cannot run.
bool HasSubject(const TweenSlot& s);
/// The target, or the owner of a tween that runs its owner's code, is gone: the tween must die
/// silently before any of that code runs.
bool LostItsHolder(const TweenSlot& s);

inline void Invoke(const std::function<void()>& fn) {
    if (fn) fn();
}
}  // namespace TweenPlayback
