/*
 * Builds a sequence's timeline by editing its pooled slot in the TweenManager; nothing is played
 * here. Append, Join and Insert differ only in the start time they hand to Add, while
 * AppendCallback hands its time to InsertCallback. Two slot fields act as the cursor for these
 * calls: duration is the end of the timeline and lastInsertTime is where Join places its tween.
 * Items stay in the order they were added, not sorted by time, and times are kept at zero or
 * above.
 */
#include "engine/tween/sequence.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_slot.h"

Sequence Sequence::Create() {
    World* world = World::Current();
    if (!world) {
        Log::Error("Sequence.Create: no world is running");
        return Sequence();
    }
    TweenManager& manager = world->System<TweenManager>();
    return Sequence(Tween(&manager, manager.Create(TweenKind::Sequence)));
}

void Sequence::Reserve(World& world, int count, int steps) {
    // Negative counts are raised to 0 before the cast, since size_t would turn them into huge
    // requests.
    world.System<TweenManager>().Reserve(TweenKind::Sequence, static_cast<size_t>(std::max(0, count)),
                                         static_cast<size_t>(std::max(0, steps)));
}

Sequence& Sequence::Add(float time, Tween tween) {
    TweenManager* m;
    uint32_t self;
    if (!Resolve(m, self)) return *this;
    TweenManager* childManager;
    uint32_t child;
    // An item stores only the child's slot index, which means nothing in another manager, so a
    // tween from another world is refused.
    if (!tween.Resolve(childManager, child) || childManager != m) {
        Log::Error("Sequence: the tween to add has died or belongs to another world");
        return *this;
    }
    time = std::max(0.0f, time);
    // A refused adoption leaves the timeline untouched.
    if (!m->Adopt(self, child)) return *this;
    TweenSlot& s = m->At(self);
    s.items.push_back({time, child, nullptr});
    s.lastInsertTime = time;
    // An overlapping child extends the sequence only if it ends later: with duration 1.0, a 0.8 s
    // child at 0.5 gives 1.3, while a 0.3 s child at 0.2 changes nothing. The child's length is
    // read once, here.
    s.duration = std::max(s.duration, time + m->FullDuration(child));
    return *this;
}

Sequence& Sequence::Append(Tween tween) {
    TweenManager* m;
    uint32_t self;
    if (!Resolve(m, self)) return *this;
    return Add(m->At(self).duration, tween);
}

Sequence& Sequence::Join(Tween tween) {
    TweenManager* m;
    uint32_t self;
    if (!Resolve(m, self)) return *this;
    return Add(m->At(self).lastInsertTime, tween);
}

Sequence& Sequence::Insert(float time, Tween tween) {
    return Add(time, tween);
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenManager* m;
    uint32_t self;
    if (!Resolve(m, self)) return *this;
    TweenSlot& s = m->At(self);
    // The old end must be saved before duration grows. From a duration of 2, an interval of 0.5
    // makes a following Join start at 2 and a following Append at 2.5.
    s.lastInsertTime = s.duration;
    s.duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    TweenManager* m;
    uint32_t self;
    if (!Resolve(m, self)) return *this;
    TweenSlot& s = m->At(self);
    seconds = std::max(0.0f, seconds);
    for (SequenceItem& item : s.items) item.time += seconds;
    // The cursor moves with the items, so a later Join still lines up with the last one added.
    s.lastInsertTime += seconds;
    s.duration += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
    TweenManager* m;
    uint32_t self;
    if (!Resolve(m, self)) return *this;
    return InsertCallback(m->At(self).duration, std::move(callback));
}

Sequence& Sequence::InsertCallback(float time, TweenCallback callback) {
    TweenManager* m;
    uint32_t self;
    if (!Resolve(m, self)) return *this;
    TweenSlot& s = m->At(self);
    time = std::max(0.0f, time);
    // kNoSlot in place of a child marks the item as a callback. It has no length, so it moves the
    // end only when placed beyond it.
    s.items.push_back({time, kNoSlot, std::move(callback)});
    s.lastInsertTime = time;
    s.duration = std::max(s.duration, time);
    return *this;
}
