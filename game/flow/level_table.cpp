#include "game/flow/level_table.h"

namespace {
std::string_view Trim(std::string_view s) {
    const char* blanks = " \t\r\n\v\f";
    size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}
}  // namespace

std::vector<std::string> LevelTablePaths(std::string_view text) {
    std::vector<std::string> paths;
    text = Trim(text);
    for (size_t start = 0;;) {
        size_t end = text.find('\n', start);
        std::string_view piece = text.substr(start, end == std::string_view::npos ? end : end - start);
        paths.push_back("Levels/" + std::string(Trim(piece)));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return paths;
}
