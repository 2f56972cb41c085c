#pragma once
// Hard crashes (a bad memory access, an abort, a stack overflow) end the process before anything
// can be logged. The handler writes a small report instead, the signal and the stack, into a file
// that the next start sends on and removes.
#include <optional>
#include <string>

struct CrashReport {
    /// "Crash: signal 11 (SIGSEGV)".
    std::string message;
    /// The stack at the crash, one frame a line.
    std::string stackTrace;
};

class CrashHandler {
public:
    /// Writes the report of a crash to `reportFile` from now on; a second call moves the file.
    /// False where it is not installed: under AddressSanitizer, which reports crashes itself.
    static bool Install(const std::string& reportFile);
    /// The report a crashed run left in `reportFile`, if any.
    static std::optional<CrashReport> Read(const std::string& reportFile);
};
