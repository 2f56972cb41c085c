/*
 * Opens or creates the lock file in the folder and takes a non-blocking exclusive flock on it; the
 * open descriptor kept in fd_ is the lock, and closing it gives the lock up.
 */
#include "app/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) close(fd_);
}

bool DataFolderLock::Acquire(const std::string& folder, std::string* error) {
    const std::string path = (std::filesystem::path(folder) / FileName).string();
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = "cannot create the lock file " + path + ": " + std::strerror(errno);
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno and the message depends on it.
        const int reason = errno;
        close(fd);
        *error = reason == EWOULDBLOCK ? "another fling is already using the data folder " + folder +
                                             "; close it or pass another --data-dir"
                                       : "cannot lock " + path + ": " + std::strerror(reason);
        return false;
    }
    // An earlier lock is dropped only once the new one is held, so a failed call leaves it in
    // place.
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
    return true;
}
