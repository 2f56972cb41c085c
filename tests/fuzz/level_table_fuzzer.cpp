// Feeds arbitrary text to the level-table reader: one trimmed "Levels/" path per line, always.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/flow/level_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto paths = LevelTablePaths(text);
    if (paths.empty()) std::abort();
    for (const std::string& path : paths) {
        if (path.rfind("Levels/", 0) != 0 || path.find('\n') != std::string::npos) std::abort();
        const std::string_view line = std::string_view(path).substr(7);
        if (!line.empty() && (line.front() == ' ' || line.back() == ' ' || line.back() == '\r')) std::abort();
    }
    return 0;
}
