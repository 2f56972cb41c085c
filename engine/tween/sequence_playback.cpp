// Playing a sequence: its playhead over nested tweens and callbacks, loops and rewinds.
#include <algorithm>

#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_playback.h"
#include "engine/tween/tween_slot.h"

using namespace TweenPlayback;

// Moves a sequence to an absolute position. Loops between the stored sequenceLoop and the target
// loop are played out first, then the playhead goes to its place in the current loop. Since
// callbacks may kill the sequence, its state is checked again before going on.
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
        // After a jump over more than two loops only the last one before the target is played:
        // going from loop 0 to 10 sets 9 here, so the loop below runs once.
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
            // The head stays on the turning point. A callback lying exactly there has just fired
            // and is not fired again, because PlaySequence excludes the time it starts from.
            s.sequenceHead = end;
        } else {
            RewindSequence(index);
            // A head below zero lets callbacks at time 0 pass the "later than from" test in the
            // next loop.
            s.sequenceHead = -1.0;
        }
    }
    if (s.state != SlotState::Active) return done;
    // Odd yoyo loops run backwards: with duration 2 and cycle 0.5 the head is at 1.5.
    double head = yoyo && loopIndex % 2 == 1 ? duration - cycle : cycle;
    PlaySequence(index, s.sequenceHead, head, callbacks);
    s.sequenceHead = head;
    if (s.state != SlotState::Active) return done;
    if (callbacks) Invoke(s.onUpdate);
    if (done && !s.completeFired && s.state == SlotState::Active) {
        // completeFired keeps later calls at the end from completing again. The final loop is
        // counted here because the loop above stops short of loopIndex.
        s.completeFired = true;
        ++s.completedLoops;
        if (callbacks) Invoke(s.onStepComplete);
        if (callbacks && s.state == SlotState::Active) Invoke(s.onComplete);
    }
    return done;
}

// Moves the playhead across one stretch of a single loop. Forward passes visit items in the order
// added and backward passes in reverse, so overlapping tweens are undone in the opposite order.
void TweenManager::PlaySequence(uint32_t index, double from, double to, bool callbacks) {
    TweenSlot& s = At(index);
    size_t count = s.items.size();
    if (to >= from) {
        for (size_t i = 0; i < count && s.state == SlotState::Active; ++i) {
            const SequenceItem& item = s.items[i];
            if (item.child == kNoSlot) {
                // The start is excluded and the end included, so adjoining stretches such as 0 to
                // 1 and 1 to 2 fire a callback at 1 once.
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
                // Once the playhead is before the item, local time is negative and GotoChild
                // clamps it to 0, which returns the child to its start.
                GotoChild(item.child, to - item.time, callbacks);
            }
        }
    }
}

// Runs from last to first so that, when several children write the same property, the earliest
// added writes its start value last. Children stay started, so their start values are not read
// again.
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
            // A nested sequence needs its own head put below zero too, or its callbacks at time 0
            // would be missed on the next pass.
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
        // While the delay runs, an unstarted child is left alone, so its start value is read only
        // afterwards; a started one is held at 0. With a delay of 0.5, local time 0.2 gives -0.3.
        if (!c.started) return;
        afterDelay = 0.0;
    }
    if (c.hasTarget && !c.target) return;
    if (!c.started && !Startup(c)) return;
    Goto(child, afterDelay, callbacks);
}
