#pragma once
// FLING_ASSERT(condition, message) marks a programming mistake (a null handle followed, the scene
// changed under its own walk), not bad content. It is checked where FLING_ASSERTS is on (the debug
// and sanitizer presets): a failure prints the message with the file and line, then aborts.
// Elsewhere it compiles to nothing, so the condition must have no side effects.

/// Prints "file:line: assertion failed: condition: message" and aborts.
[[noreturn]] void EngineAssertFailed(const char* condition, const char* message, const char* file, int line);

#if FLING_ASSERTS
#define FLING_ASSERT(condition, message) \
    ((condition) ? static_cast<void>(0) : ::EngineAssertFailed(#condition, message, __FILE__, __LINE__))
#else
#define FLING_ASSERT(condition, message) static_cast<void>(0)
#endif
