#pragma once
// Runs the routines started on components and honours every wait.
#include <cstdint>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

class Component;

class RoutineScheduler {
public:
    enum class Point { FixedStep, Frame };

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    /// Resumes the routines whose wait ends at this point of the frame.
    void Resume(Point point);
    size_t RunningCount() const;
    bool IsRunning(RoutineHandle handle) const;

private:
    struct Running {
        uint64_t id;
        Ref<Component> owner;
        const Component* ownerKey;
        // bottom: the started routine; top: the one being stepped
        std::vector<Routine, BlockPoolAllocator<Routine>> stack;
        RoutineYield::Kind wait = RoutineYield::Kind::NextFrame;
        double until = 0;
        std::function<bool()> condition;
        int64_t yieldFrame = 0;
        uint64_t yieldStep = 0;
        bool stopped = false;
    };
    /// Steps the top routine until it waits on something; false when the whole stack finished.
    bool Advance(Running& r);
    bool Ready(Running& r, Point point) const;
    void Compact();

    std::vector<Running> running_;
    uint64_t nextId_ = 1;
    bool resuming_ = false;
    Running* current_ = nullptr;    // the routine being stepped right now
    uint64_t steps_ = 0;            // physics steps seen
    std::vector<Running> started_;  // started while resuming; joined afterwards
};
