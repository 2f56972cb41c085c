#pragma once
// A local backend of an outside service: one JSON object per line, appended to a file in the
// data directory. The file is opened per line, so a changed data directory is followed and a crash
// loses nothing already written.
#include <string>
#include <string_view>

class JsonLinesFile {
public:
    explicit JsonLinesFile(std::string fileName) : fileName_(std::move(fileName)) {}

    /// DataPaths::PersistentDataPath() + "/" + the file name.
    std::string Path() const;
    /// Appends `jsonLine` and a line feed; a failure is logged once per file and otherwise ignored.
    void Append(std::string_view jsonLine);

private:
    std::string fileName_;
    bool failureLogged_ = false;
};
