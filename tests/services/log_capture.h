#pragma once
// Collects log lines for a test and keeps stderr quiet meanwhile.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.h"

struct LogCapture {
    std::vector<std::pair<LogLevel, std::string>> lines;
    int id;

    LogCapture() {
        Log::SetEcho(false);
        id = Log::Subscribe(
            [this](std::string_view m, std::string_view, LogLevel l) { lines.emplace_back(l, m); });
    }
    ~LogCapture() {
        Log::Unsubscribe(id);
        Log::SetEcho(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Lines of `level` that contain `text`.
    int Count(LogLevel level, std::string_view text) const {
        int n = 0;
        for (auto& [l, m] : lines) n += l == level && m.find(text) != std::string::npos;
        return n;
    }
};
