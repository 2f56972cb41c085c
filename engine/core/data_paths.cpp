/*
 * Works out the persistent data directory on first use and keeps it in one static state that the
 * getter and the setter share.
 */
#include "engine/core/data_paths.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"

namespace {
struct State {
    std::string path;
    bool created = false;
};
State& GetState() {
    static State state;
    return state;
}

// A variable that is set but empty counts as unset; without either, the directory is relative to
// the working directory.
std::string DefaultPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/fling";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/fling";
    return "fling-data";
}
}  // namespace

const std::string& DataPaths::PersistentDataPath() {
    State& s = GetState();
    if (s.path.empty()) s.path = DefaultPath();
    if (!s.created) {
        std::error_code ec;
        std::filesystem::create_directories(s.path, ec);
        if (ec) Log::Error("DataPaths: cannot create the data directory \"{}\": {}", s.path, ec.message());
        // After a failure the flag stays false, so the next call tries again; the path is returned
        // either way.
        s.created = !ec;
    }
    return s.path;
}

// "/tmp/x//" becomes "/tmp/x" and "/" stays; an empty string brings the default back.
void DataPaths::SetPersistentDataPath(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    GetState().path = std::move(dir);
    GetState().created = false;
}
