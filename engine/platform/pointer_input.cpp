/*
 * Sorts pushed events and scrolls into frames through one shared state. A push is stamped with the
 * next frame number. The first push or read in a frame runs Prepare, which moves the due entries
 * into the frame's lists and updates the active pointers; later calls in that frame find the work
 * done unless Clear has reset it.
 */
#include "engine/platform/pointer_input.h"

#include <algorithm>

#include "engine/core/time.h"

namespace {
struct Queued {
    PointerEvent event;
    int64_t frame;
};

struct QueuedScroll {
    Vec2 delta;
    int64_t frame;
};

struct PointerState {
    std::vector<Queued> queue;
    std::vector<QueuedScroll> scrolls;
    Vec2 frameScroll{0.0f};
    std::vector<PointerEvent> frameEvents;
    std::vector<PointerEvent> active;
    int64_t preparedFrame = -1;
};

PointerState& State() {
    static PointerState state;
    return state;
}

// Later events of a known id replace its entry in place, which keeps the order of going down. A
// Move for an id not in the list is ignored, so a hovering mouse does not count as pressed.
void Apply(std::vector<PointerEvent>& active, const PointerEvent& e) {
    if (e.button != PointerButton::Left) return;
    auto it = std::find_if(active.begin(), active.end(),
                           [&](const PointerEvent& a) { return a.pointerId == e.pointerId; });
    if (e.phase == PointerPhase::Up) {
        if (it != active.end()) active.erase(it);
    } else if (it != active.end()) {
        *it = e;
    } else if (e.phase == PointerPhase::Down) {
        active.push_back(e);
    }
}

/// Moves the events due by the current frame out of the queue, once per frame.
void Prepare() {
    PointerState& s = State();
    const int64_t frame = Time::FrameCount();
    if (s.preparedFrame == frame) return;
    s.preparedFrame = frame;
    s.frameEvents.clear();
    size_t kept = 0;
    for (const Queued& q : s.queue) {
        // Comparing with <= also picks up events whose frame passed without a Prepare.
        if (q.frame <= frame) {
            s.frameEvents.push_back(q.event);
            Apply(s.active, q.event);
        } else {
            // Compacts in place: kept never passes the read position, so no unread entry is
            // overwritten and the order holds.
            s.queue[kept++] = q;
        }
    }
    s.queue.resize(kept);
    s.frameScroll = Vec2(0.0f);
    std::erase_if(s.scrolls, [&](const QueuedScroll& q) {
        if (q.frame > frame) return false;
        s.frameScroll += q.delta;
        return true;
    });
}
}  // namespace

void PointerInput::Push(const PointerEvent& event) {
    // Takes out older entries even when nobody reads, so the queue does not pile up over the
    // frames.
    Prepare();
    // An event pushed during frame 7 is stamped 8 and stays hidden from readers in frame 7.
    State().queue.push_back({event, Time::FrameCount() + 1});
}

std::span<const PointerEvent> PointerInput::FrameEvents() {
    Prepare();
    return State().frameEvents;
}

void PointerInput::PushScroll(Vec2 delta) {
    Prepare();
    State().scrolls.push_back({delta, Time::FrameCount() + 1});
}

Vec2 PointerInput::FrameScroll() {
    Prepare();
    return State().frameScroll;
}

std::span<const PointerEvent> PointerInput::ActivePointers() {
    Prepare();
    return State().active;
}

void PointerInput::Clear() {
    PointerState& s = State();
    s.queue.clear();
    s.scrolls.clear();
    s.frameScroll = Vec2(0.0f);
    s.frameEvents.clear();
    s.active.clear();
    // Without this, a clock restarted at the same frame number would look already prepared.
    s.preparedFrame = -1;
}
