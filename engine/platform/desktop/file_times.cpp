/*
 * Reads a path's creation time through Linux statx, taking the inode change time when no birth
 * time is reported.
 */
#include "engine/platform/file_times.h"

#include <fcntl.h>
#include <sys/stat.h>

std::optional<int64_t> DirectoryCreationSeconds(const std::string& path) {
    struct statx info {};
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_CTIME, &info) != 0) return std::nullopt;
    return (info.stx_mask & STATX_BTIME) ? info.stx_btime.tv_sec : info.stx_ctime.tv_sec;
}
