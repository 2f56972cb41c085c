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
    std::vector<Pending> spare;    // the last delivered batch's storage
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
    if (std::none_of(s.pending.begin(), s.pending.end(), [now](const Pending& p) { return p.due <= now; }))
        return;
    // A callback may post or clear, so the due ones leave the queue before any runs; into storage
    // kept from frame to frame (a nested Deliver finds it taken and uses its own).
    std::vector<Pending> batch;
    batch.swap(s.spare);
    size_t kept = 0;
    for (size_t i = 0; i < s.pending.size(); ++i) {
        if (s.pending[i].due > now) {
            if (kept != i) s.pending[kept] = std::move(s.pending[i]);
            ++kept;
        } else {
            batch.push_back(std::move(s.pending[i]));
        }
    }
    s.pending.resize(kept);
    // Earliest due first, posting order on ties: an insertion sort, stable and without the heap.
    for (size_t i = 1; i < batch.size(); ++i)
        for (size_t j = i; j > 0 && batch[j].due < batch[j - 1].due; --j) std::swap(batch[j], batch[j - 1]);
    for (Pending& p : batch) p.callback();
    batch.clear();
    if (batch.capacity() > s.spare.capacity()) batch.swap(s.spare);
}

size_t MainThreadQueue::PendingCount() {
    return State().pending.size();
}

void MainThreadQueue::Clear() {
    State().pending.clear();
}
