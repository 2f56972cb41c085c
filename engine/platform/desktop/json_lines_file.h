#pragma once
// A local backend of an outside service: one JSON object per line, appended to a file in the
// data directory. The file is opened per line, so a changed data directory is followed and a crash
// loses nothing already written. Only whole lines are kept: a line a full disk or a crash cut short
// is removed (at the next open, or at once when the write itself fails), so the next record never
// joins a torn one. The file is rotated at a size: the older half moves to ".1".
#include <cstdint>
#include <string>
#include <string_view>

class JsonLinesFile {
public:
    /// Size in bytes after which the file moves to `fileName` + ".1" (replacing an older one).
    static constexpr int64_t kRotateBytes = 4 * 1024 * 1024;

    explicit JsonLinesFile(std::string fileName, int64_t rotateBytes = kRotateBytes)
        : fileName_(std::move(fileName)), rotateBytes_(rotateBytes) {}

    /// DataPaths::PersistentDataPath() + "/" + the file name.
    std::string Path() const;
    /// Appends `jsonLine` and a line feed; a failure is logged once per file and otherwise ignored.
    void Append(std::string_view jsonLine);

private:
    bool Write(const std::string& path, std::string_view line);

    std::string fileName_;
    int64_t rotateBytes_;
    std::string repairedPath_;  // the file whose end was checked for a torn line
    bool failureLogged_ = false;
    std::string path_, line_;
};
