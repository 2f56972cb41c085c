/*
 * Appends lines to a file through POSIX calls, opening and closing it for each one. Append builds
 * the path and the line, and Write does the rest in a fixed order: open, trim a torn end when the
 * path differs from the last one checked, rotate if the line would exceed the limit, then write.
 * The size measured before writing is also the length the file is cut back to when the write
 * fails.
 */
#include "engine/platform/desktop/json_lines_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/data_paths.h"
#include "engine/core/log.h"

namespace {
/// Cuts the file after its last line feed; a crash or a full disk may have left half a line.
void RemoveTornEnd(int fd, const std::string& path) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size == 0) return;
    off_t end = info.st_size;
    std::vector<char> block(4096);
    while (end > 0) {
        // Blocks are read backwards from the end: for 5000 bytes, first 904 to 4999, then 0 to
        // 903.
        const off_t start =
            end > static_cast<off_t>(block.size()) ? end - static_cast<off_t>(block.size()) : 0;
        const ssize_t n = ::pread(fd, block.data(), static_cast<size_t>(end - start), start);
        if (n <= 0) return;
        for (ssize_t i = n - 1; i >= 0; --i) {
            if (block[static_cast<size_t>(i)] != '\n') continue;
            const off_t keep = start + i + 1;
            if (keep != info.st_size && ::ftruncate(fd, keep) == 0)
                Log::Warning("JsonLinesFile: removed a torn last line of {} bytes from {}",
                             info.st_size - keep, path);
            return;
        }
        end = start;
    }
    // No line feed anywhere means the whole file is one unfinished line.
    if (::ftruncate(fd, 0) == 0)
        Log::Warning("JsonLinesFile: removed a torn line of {} bytes from {}", info.st_size, path);
}
}  // namespace

std::string JsonLinesFile::Path() const {
    return DataPaths::PersistentDataPath() + "/" + fileName_;
}

void JsonLinesFile::Append(std::string_view jsonLine) {
    // Into kept storage: a record a frame must not reach the heap.
    path_.assign(DataPaths::PersistentDataPath());
    path_ += '/';
    path_ += fileName_;
    line_.assign(jsonLine);
    line_ += '\n';
    if (!Write(path_, line_) && !failureLogged_) {
        failureLogged_ = true;
        Log::Error("JsonLinesFile: cannot append to {}: {}", path_, std::strerror(errno));
    }
}

bool JsonLinesFile::Write(const std::string& path, std::string_view line) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    if (repairedPath_ != path) {
        RemoveTornEnd(fd, path);
        repairedPath_ = path;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return false;
    }
    // An empty file is not rotated, so a line longer than the limit is still written.
    if (info.st_size > 0 && info.st_size + static_cast<off_t>(line.size()) > rotateBytes_) {
        ::close(fd);
        if (::rename(path.c_str(), (path + ".1").c_str()) != 0) return false;
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        // The new file is empty, and the failure path below cuts back to this size.
        info.st_size = 0;
    }
    size_t written = 0;
    while (written < line.size()) {
        const ssize_t n = ::write(fd, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Half a line must not stay for the next one to join.
            const int writeError = n < 0 ? errno : ENOSPC;
            // If the cut fails, forgetting the path makes the next Write look for a torn end
            // again.
            if (::ftruncate(fd, info.st_size) != 0) repairedPath_.clear();
            ::close(fd);
            // ftruncate and close may change errno, which Append reports.
            errno = writeError;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return ::close(fd) == 0;
}
