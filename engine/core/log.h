#pragma once
// The log stream: every message goes to stderr and to every subscriber (the service layer sends
// exceptions to analytics from here).
#include <fmt/core.h>

#include <functional>
#include <string>
#include <string_view>

enum class LogLevel { Info, Warning, Error, Exception };

class Log {
public:
    using Subscriber = std::function<void(std::string_view message, std::string_view stack, LogLevel level)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    /// Without a `stack`, the caller's stack is captured.
    static void Exception(std::string_view message, std::string_view stack = {});
    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        Formatted(LogLevel::Info, f, std::forward<A>(a)...);
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        Formatted(LogLevel::Warning, f, std::forward<A>(a)...);
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Formatted(LogLevel::Error, f, std::forward<A>(a)...);
    }

    /// Messages the original tooling shows only inside its editor; off unless SetEditor(true).
    static void EditorInfo(std::string_view message);
    static void EditorError(std::string_view message);
    static bool IsEditor();
    static void SetEditor(bool editor);

    /// Returns an id for Unsubscribe. Subscribers run on the thread that logs.
    static int Subscribe(Subscriber subscriber);
    static void Unsubscribe(int id);
    /// Mutes stderr output (subscribers still receive everything); tests use it to keep output short.
    static void SetEcho(bool echo);

private:
    static void Write(std::string_view message, std::string_view stack, LogLevel level);
    /// Lines logged in play (haptics, throws) are formatted on the stack; only a long one reaches
    /// the heap.
    template <class... A>
    static void Formatted(LogLevel level, fmt::format_string<A...> f, A&&... a) {
        char line[512];
        // fmt takes its arguments by reference and never moves from them, so forwarding twice is safe.
        const auto result = fmt::format_to_n(line, sizeof line, f, std::forward<A>(a)...);
        if (result.size <= sizeof line)
            Write(std::string_view(line, result.size), {}, level);
        else
            Write(fmt::format(f, std::forward<A>(a)...), {}, level);
    }
};
