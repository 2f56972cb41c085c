#pragma once
// Routines: C++20 coroutines that suspend with `co_yield` on one of the waits below.
//
//   Routine Component::CoBlink() {
//       co_yield WaitSeconds{0.5f};
//       co_yield CoFade();          // runs the nested routine to its end (its first step at once)
//       co_yield NextFrame{};
//   }
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/block_pool.h"
#include "engine/core/coroutine.h"

struct NextFrame {};
/// Seconds of scaled time.
struct WaitSeconds {
    float seconds;
};
/// Seconds of real (unscaled) time.
struct WaitRealSeconds {
    float seconds;
};
/// Resumes after the next physics step, with its contact callbacks.
struct WaitFixedStep {};
/// Resumes in the first frame in which the condition holds (checked once per frame).
struct WaitUntil {
    std::function<bool()> condition;
};

class Routine;

/// What a routine suspended on.
struct RoutineYield {
    enum class Kind { None, NextFrame, Seconds, RealSeconds, FixedStep, Until, Nested };
    Kind kind = Kind::None;
    float seconds = 0;
    std::function<bool()> condition;
    std::unique_ptr<Routine> nested;
};

class Routine {
public:
    struct promise_type {
        RoutineYield yielded;
        std::exception_ptr exception;

        static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { BlockPool::Free(frame, size); }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
        std::suspend_always yield_value(NextFrame) { return Set(RoutineYield::Kind::NextFrame); }
        std::suspend_always yield_value(std::nullptr_t) { return Set(RoutineYield::Kind::NextFrame); }
        std::suspend_always yield_value(WaitSeconds w) {
            Set(RoutineYield::Kind::Seconds);
            yielded.seconds = w.seconds;
            return {};
        }
        std::suspend_always yield_value(WaitRealSeconds w) {
            Set(RoutineYield::Kind::RealSeconds);
            yielded.seconds = w.seconds;
            return {};
        }
        std::suspend_always yield_value(WaitFixedStep) { return Set(RoutineYield::Kind::FixedStep); }
        std::suspend_always yield_value(WaitUntil w) {
            Set(RoutineYield::Kind::Until);
            yielded.condition = std::move(w.condition);
            return {};
        }
        std::suspend_always yield_value(Routine&& nested);

    private:
        std::suspend_always Set(RoutineYield::Kind kind) {
            yielded.kind = kind;
            yielded.seconds = 0;
            yielded.condition = nullptr;
            yielded.nested.reset();
            return {};
        }
    };

    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { BlockPool::Free(p, size); }

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, nullptr);
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    bool Valid() const { return handle_ != nullptr; }
    bool Done() const { return !handle_ || handle_.done(); }
    /// Runs to the next suspension. Returns false once finished. Rethrows an exception from the body.
    bool Step();
    /// What the last Step suspended on.
    RoutineYield& Yielded() { return handle_.promise().yielded; }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = nullptr;
    }
    std::coroutine_handle<promise_type> handle_;
};

inline std::suspend_always Routine::promise_type::yield_value(Routine&& nested) {
    Set(RoutineYield::Kind::Nested);
    yielded.nested = std::make_unique<Routine>(std::move(nested));
    return {};
}

inline bool Routine::Step() {
    if (Done()) return false;
    handle_.resume();
    if (handle_.promise().exception) {
        auto e = std::exchange(handle_.promise().exception, nullptr);
        std::rethrow_exception(e);
    }
    return !handle_.done();
}

/// Identifies a routine started on a component, for StopRoutine.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};
