#include "engine/core/crash_handler.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/stack_trace.h"

#ifdef __EMSCRIPTEN__
// A page has no signals to catch: a crash there stops the page, which shows it.
bool CrashHandler::Install(const std::string&) {
    return false;
}
#else
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Everything the handler touches is ready before a crash: it may only make async-signal-safe calls.
char g_reportFile[4096];
alignas(16) char g_alternateStack[64 * 1024];

const char* SignalName(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        case SIGABRT:
            return "SIGABRT";
    }
    return "?";
}

void WriteText(int fd, const char* text) {
    size_t length = std::strlen(text);
    while (length > 0) {
        const ssize_t n = write(fd, text, length);
        if (n <= 0) return;
        text += n;
        length -= static_cast<size_t>(n);
    }
}

void OnFatalSignal(int signal) {
    const int fd = open(g_reportFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        char number[16];
        int at = static_cast<int>(sizeof number) - 1;
        number[at] = '\0';
        for (int value = signal; value > 0 && at > 0; value /= 10)
            number[--at] = static_cast<char>('0' + value % 10);
        WriteText(fd, "Crash: signal ");
        WriteText(fd, number + at);
        WriteText(fd, " (");
        WriteText(fd, SignalName(signal));
        WriteText(fd, ")\n");
        void* frames[64];
        const int count = backtrace(frames, 64);
        backtrace_symbols_fd(frames, count, fd);
        close(fd);
    }
    // The default action (SA_RESETHAND restored it) ends the process as the crash would have.
    raise(signal);
}
}  // namespace

bool CrashHandler::Install(const std::string& reportFile) {
    if (kSanitized || reportFile.size() >= sizeof g_reportFile) return false;
    std::memcpy(g_reportFile, reportFile.c_str(), reportFile.size() + 1);
    // backtrace loads its unwinder on first use, which is not safe inside a handler.
    void* warmUp[1];
    backtrace(warmUp, 1);
    stack_t stack{};
    stack.ss_sp = g_alternateStack;
    stack.ss_size = sizeof g_alternateStack;
    sigaltstack(&stack, nullptr);  // a stack overflow leaves no stack for the handler itself
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals) sigaction(signal, &action, nullptr);
    return true;
}
#endif

std::optional<CrashReport> CrashHandler::Read(const std::string& reportFile) {
    std::ifstream in(reportFile);
    if (!in) return std::nullopt;
    CrashReport report;
    std::getline(in, report.message);
    for (std::string line; std::getline(in, line);) report.stackTrace += DemangleFrame(line) + "\n";
    return report;
}
