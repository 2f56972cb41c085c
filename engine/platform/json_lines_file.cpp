/*
 * Opens, writes, flushes and closes the file on each append, rebuilding its path every time.
 */
#include "engine/platform/json_lines_file.h"

#include <fstream>

#include "engine/core/data_paths.h"
#include "engine/core/log.h"

std::string JsonLinesFile::Path() const {
    return DataPaths::PersistentDataPath() + "/" + fileName_;
}

void JsonLinesFile::Append(std::string_view jsonLine) {
    const std::string path = Path();
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) {
        out << jsonLine << '\n';
        out.flush();
    }
    // Tested after the flush, so failed opens and failed writes both land here.
    if (!out && !failureLogged_) {
        failureLogged_ = true;
        Log::Error("JsonLinesFile: cannot append to " + path);
    }
}
