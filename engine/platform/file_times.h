#pragma once
// When a directory was created. Phones and desktops keep this differently, so the platform backend
// supplies the definition.
#include <cstdint>
#include <optional>
#include <string>

/// Seconds since the epoch; the status-change time where the file system keeps no birth time.
/// Empty when the time cannot be read.
std::optional<int64_t> DirectoryCreationSeconds(const std::string& path);
