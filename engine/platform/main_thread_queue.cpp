#include "engine/platform/main_thread_queue.h"

#include <algorithm>
#include <vector>

#include "engine/core/time.h"

namespace {
struct Pending {
    double due;
    std::function<void()> callback;
};
struct QueueState {
    std::vector<Pending> pending;  // in posting order
};
QueueState& State() {
    static QueueState state;
    return state;
}
}  // namespace

void MainThreadQueue::Post(std::function<void()> callback, double delaySeconds) {
    if (!callback) return;
    QueueState& s = State();
    s.pending.push_back({Time::UnscaledSinceStart() + std::max(0.0, delaySeconds), std::move(callback)});
}

void MainThreadQueue::Deliver() {
    QueueState& s = State();
    if (s.pending.empty()) return;
    const double now = Time::UnscaledSinceStart();
    // Most frames nothing is due; find that out without touching the queue (a partition may allocate).
    if (std::none_of(s.pending.begin(), s.pending.end(), [now](const Pending& p) { return p.due <= now; }))
        return;
    auto split = std::stable_partition(s.pending.begin(), s.pending.end(),
                                       [now](const Pending& p) { return p.due > now; });
    // A callback may post or clear, so the due ones leave the queue before any runs.
    std::vector<Pending> batch(std::make_move_iterator(split), std::make_move_iterator(s.pending.end()));
    s.pending.erase(split, s.pending.end());
    std::stable_sort(batch.begin(), batch.end(),
                     [](const Pending& a, const Pending& b) { return a.due < b.due; });
    for (Pending& p : batch) p.callback();
}

size_t MainThreadQueue::PendingCount() {
    return State().pending.size();
}

void MainThreadQueue::Clear() {
    State().pending.clear();
}
