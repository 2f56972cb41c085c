#pragma once
// The call stack as text, one frame a line, for exception reports. Function names need the
// executable's symbols exported (the `fling` target links with -rdynamic); otherwise a frame
// shows its module and offset.
#include <string>
#include <string_view>

/// The caller's stack, innermost first, without this function's frame and `skip` more.
std::string CaptureStackTrace(int skip = 0);
/// One frame as backtrace_symbols prints it ("module(mangled+0x1f) [0x...]") with its function
/// name demangled; other text is returned as it is.
std::string DemangleFrame(std::string_view frame);
