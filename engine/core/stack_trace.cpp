/*
 * Turns the current call stack into text, one frame per line. In the browser build the runtime
 * supplies finished text; elsewhere return addresses are captured, converted to symbol strings and
 * passed one by one through DemangleFrame, which leaves alone whatever it can't decode.
 */
#include "engine/core/stack_trace.h"

#include <cxxabi.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <execinfo.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <memory>

std::string DemangleFrame(std::string_view frame) {
    const size_t open = frame.find('(');
    const size_t plus = frame.find('+', open == std::string_view::npos ? 0 : open);
    // "module(+0x1f)" has no name between the bracket and the plus, so it is returned as it is.
    if (open == std::string_view::npos || plus == std::string_view::npos || plus == open + 1)
        return std::string(frame);
    const std::string mangled(frame.substr(open + 1, plus - open - 1));
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
    if (status != 0 || !name) return std::string(frame);
    return std::string(frame.substr(0, open + 1)) + name.get() + std::string(frame.substr(plus));
}

#ifdef __EMSCRIPTEN__
std::string CaptureStackTrace(int) {
    // The browser's own stack text, names already demangled.
    const int size = emscripten_get_callstack(EM_LOG_C_STACK | EM_LOG_DEMANGLE, nullptr, 0);
    std::string text(size_t(std::max(size, 0)), '\0');
    if (size > 0) emscripten_get_callstack(EM_LOG_C_STACK | EM_LOG_DEMANGLE, text.data(), size);
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}
#else
std::string CaptureStackTrace(int skip) {
    constexpr int kMaxFrames = 48;
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
    std::string text;
    if (!symbols) return text;
    // Frame 0 is this function, so skip 0 starts at the caller and skip 2 starts at index 3.
    for (int i = 1 + skip; i < count; ++i) {
        text += DemangleFrame(symbols.get()[i]);
        text += '\n';
    }
    return text;
}
#endif
