#pragma once
// One game per data folder: two processes writing the same save and prefs database would race.
// The lock is an advisory flock on a file in the folder, released by the kernel when the process
// ends, so a crashed run never leaves the folder locked.
#include <string>

class DataFolderLock {
public:
    DataFolderLock() = default;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    /// Takes the lock of `folder`; false with `error` set when another process holds it or the
    /// lock file cannot be made.
    bool Acquire(const std::string& folder, std::string* error);

    static constexpr const char* FileName = "fling.lock";

private:
    int fd_ = -1;
};
