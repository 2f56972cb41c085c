#include "engine/platform/file_times.h"

#include <sys/stat.h>

#include <algorithm>

std::optional<int64_t> DirectoryCreationSeconds(const std::string& path) {
    // The browser's file system keeps no birth time, and the status-change time is the page load's
    // once IndexedDB has been read back; the modification time is kept there, so the earlier wins.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return std::nullopt;
    return std::min<int64_t>(info.st_mtime, info.st_ctime);
}
