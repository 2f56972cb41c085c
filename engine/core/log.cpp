/*
 * Echoes log lines to stderr and passes them to subscribers. The level helpers all end in Write,
 * which shares one process-wide state with the subscriptions and the editor and echo switches.
 * That state has no lock, so calls must not overlap across threads.
 */
#include "engine/core/log.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/stack_trace.h"

namespace {
struct LogState {
    struct Entry {
        int id;
        Log::Subscriber fn;
    };
    std::vector<Entry> subscribers;
    std::array<std::vector<Entry>, 3> dispatch;
    int lastId = 0;
    bool editor = false;
    bool echo = true;
    int depth = 0;
};
LogState& State() {
    static LogState state;
    return state;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        case LogLevel::Exception:
            return "exception: ";
    }
    return "";
}
}  // namespace

void Log::Write(std::string_view message, std::string_view stack, LogLevel level) {
    LogState& s = State();
    if (s.echo) {
        // The length is passed along because a string_view need not end in a null.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
        if (!stack.empty()) std::fprintf(stderr, "%.*s\n", static_cast<int>(stack.size()), stack.data());
    }
    // A subscriber that logs must not recurse forever.
    if (s.depth > 2) return;
    // A copy, as a subscriber may subscribe or leave; one kept per depth, so a line logs without
    // the heap once its subscribers are known.
    std::vector<LogState::Entry>& subscribers = s.dispatch[static_cast<size_t>(s.depth)];
    // The list was picked before depth rises, so a line logged by a subscriber fills another list
    // and leaves this loop's alone. Depths 0, 1 and 2 match the three lists in dispatch; a line
    // nested deeper is still echoed but reaches no subscriber.
    ++s.depth;
    // A subscriber removed during this line still gets it, and one added misses it.
    subscribers.assign(s.subscribers.begin(), s.subscribers.end());
    for (auto& sub : subscribers)
        if (sub.fn) sub.fn(message, stack, level);
    // Destroys the copied callables but keeps the capacity for the next line.
    subscribers.clear();
    --s.depth;
}

void Log::Info(std::string_view m) {
    Write(m, {}, LogLevel::Info);
}
void Log::Warning(std::string_view m) {
    Write(m, {}, LogLevel::Warning);
}
void Log::Error(std::string_view m) {
    Write(m, {}, LogLevel::Error);
}
void Log::Exception(std::string_view m, std::string_view stack) {
    // Where the reporter knows no stack, the stack of the report itself is the next best.
    if (stack.empty()) {
        // Held in a local because Write takes only a view of it.
        const std::string here = CaptureStackTrace(1);
        Write(m, here, LogLevel::Exception);
        return;
    }
    Write(m, stack, LogLevel::Exception);
}
void Log::EditorInfo(std::string_view m) {
    if (State().editor) Info(m);
}
void Log::EditorError(std::string_view m) {
    if (State().editor) Error(m);
}
bool Log::IsEditor() {
    return State().editor;
}
void Log::SetEditor(bool editor) {
    State().editor = editor;
}
void Log::SetEcho(bool echo) {
    State().echo = echo;
}

int Log::Subscribe(Subscriber subscriber) {
    LogState& s = State();
    // Ids start at 1 and are not reused after Unsubscribe.
    s.subscribers.push_back({++s.lastId, std::move(subscriber)});
    return s.lastId;
}

void Log::Unsubscribe(int id) {
    // An unknown id removes nothing, so leaving twice is harmless.
    std::erase_if(State().subscribers, [id](const auto& e) { return e.id == id; });
}
