/*
 * Runs routines for components, each as a stack whose top is the innermost nested routine. Start
 * takes a routine to its first wait at once and keeps it if it has more to do; Resume then visits
 * the kept ones, asks Ready whether the wait is over and lets Advance run to the next wait.
 * Stopping only sets a flag, and the entries are erased when no routine is executing. While Resume
 * walks running_, new routines gather in started_ so that the list does not change under it.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/owner_scope.h"
#include "engine/core/time.h"

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    Running r;
    r.id = nextId_++;
    r.owner = owner;
    // A plain address that StopAll compares and never dereferences.
    r.ownerKey = owner;
    r.stack.push_back(std::move(routine));
    // Start can be called from inside a running routine, so the outer one is put back afterwards.
    Running* outer = current_;
    current_ = &r;
    bool more = Advance(r);
    current_ = outer;
    // Read before the push below moves r away.
    uint64_t id = r.id;
    if (more && !r.stopped) (resuming_ ? started_ : running_).push_back(std::move(r));
    return {id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    // A routine in its first step is in neither list yet and can be reached only through current_.
    if (current_ && current_->id == handle.id) current_->stopped = true;
    for (auto* list : {&running_, &started_})
        for (auto& r : *list)
            if (r.id == handle.id) r.stopped = true;
    Compact();
}

void RoutineScheduler::StopAll(const Component* owner) {
    if (current_ && current_->ownerKey == owner) current_->stopped = true;
    for (auto* list : {&running_, &started_})
        for (auto& r : *list)
            if (r.ownerKey == owner) r.stopped = true;
    Compact();
}

void RoutineScheduler::Compact() {
    // Frames of stopped routines die here, unless one of them is running right now.
    if (resuming_ || current_) return;
    std::erase_if(running_, [](const Running& r) { return r.stopped; });
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (auto* list : {&running_, &started_})
        for (auto& r : *list)
            if (r.id == handle.id && !r.stopped) return true;
    return false;
}

size_t RoutineScheduler::RunningCount() const {
    size_t n = 0;
    for (auto* list : {&running_, &started_})
        for (auto& r : *list) n += r.stopped ? 0 : 1;
    return n;
}

bool RoutineScheduler::Advance(Running& r) {
    OwnerScope scope(r.owner.Get());
    while (!r.stack.empty()) {
        bool more;
        try {
            more = r.stack.back().Step();
        } catch (const std::exception& e) {
            Log::Exception(std::string("Routine: ") + e.what());
            // The whole stack ends here: the routines below the one that threw are dropped without
            // seeing the exception.
            return false;
        }
        if (r.stopped) return false;
        if (!more) {
            r.stack.pop_back();  // the routine below resumes at once
            continue;
        }
        RoutineYield& y = r.stack.back().Yielded();
        // Ready asks for a later frame than this one, so even WaitSeconds{0} waits for the next
        // frame.
        r.yieldFrame = Time::FrameCount();
        r.yieldStep = steps_;
        r.wait = y.kind;
        switch (y.kind) {
            case RoutineYield::Kind::Nested: {
                auto nested = std::move(y.nested);
                // With an empty nested routine nothing is pushed, and the loop simply steps the
                // same routine again.
                if (nested && nested->Valid()) r.stack.push_back(std::move(*nested));
                continue;  // the nested routine's first step runs at once
            }
            case RoutineYield::Kind::Seconds:
                // Yielding 0.5 seconds at time 10 gives 10.5; the wait ends in the first Resume at
                // or after that.
                r.until = Time::SinceStart() + y.seconds;
                break;
            case RoutineYield::Kind::RealSeconds:
                r.until = Time::UnscaledSinceStart() + y.seconds;
                break;
            case RoutineYield::Kind::Until:
                r.condition = std::move(y.condition);
                break;
            default:
                break;
        }
        return true;
    }
    return false;
}

bool RoutineScheduler::Ready(Running& r, Point point) const {
    // Resume raises steps_ before its walk, so a routine that yields during step 7 has yieldStep 7
    // and becomes ready in step 8.
    if (point == Point::FixedStep) return r.wait == RoutineYield::Kind::FixedStep && r.yieldStep < steps_;
    if (r.wait == RoutineYield::Kind::FixedStep || r.yieldFrame >= Time::FrameCount()) return false;
    switch (r.wait) {
        case RoutineYield::Kind::Seconds:
            return Time::SinceStart() >= r.until;
        case RoutineYield::Kind::RealSeconds:
            return Time::UnscaledSinceStart() >= r.until;
        case RoutineYield::Kind::Until: {
            // Stays true if the condition throws, so the routine resumes after the log entry
            // instead of waiting on.
            bool done = true;
            try {
                done = !r.condition || r.condition();
            } catch (const std::exception& e) {
                Log::Exception(std::string("WaitUntil: ") + e.what());
            }
            return done;
        }
        default:
            return true;
    }
}

void RoutineScheduler::Resume(Point point) {
    if (point == Point::FixedStep) ++steps_;
    // Makes Start use started_ and Compact hold back; otherwise running_ could reallocate or
    // shrink while r refers into it.
    resuming_ = true;
    for (size_t i = 0; i < running_.size(); ++i) {
        Running& r = running_[i];
        if (r.stopped) continue;
        // Checked before Ready, so neither the body nor a WaitUntil condition runs for an owner
        // that is gone or being destroyed.
        if (!r.owner || r.owner->node()->IsDestroying()) {
            r.stopped = true;
            continue;
        }
        if (!Ready(r, point)) continue;
        current_ = &r;
        if (!Advance(r)) r.stopped = true;
        current_ = nullptr;
    }
    resuming_ = false;
    std::erase_if(running_, [](const Running& r) { return r.stopped; });
    // These already ran their first step in Start, so they get their next turn in a later Resume.
    for (auto& r : started_)
        if (!r.stopped) running_.push_back(std::move(r));
    started_.clear();
}
