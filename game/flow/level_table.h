#pragma once
// A level table: one level path per line, each naming the template "Levels/" + the line.
#include <string>
#include <string_view>
#include <vector>

/// The template paths of a table's text: trimmed, split at every line feed, each line trimmed and
/// prefixed with "Levels/". Blank lines stay (as "Levels/", which does not load and is skipped), so
/// positions match the table's lines.
std::vector<std::string> LevelTablePaths(std::string_view text);
