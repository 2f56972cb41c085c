#pragma once
// `fling --scene Levels/X --watch`: while the game runs, a saved template file reloads the level in
// place (the window stays open); a level that does not load shows its error on screen until the
// file is fixed.
#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "engine/core/object.h"

class Main;
class Node;
class World;

class LevelWatcher {
public:
    LevelWatcher(World& world, Main& main, std::string levelPath);

    /// Looks for changed template files (at most twice a second) and reloads the level when one
    /// changed. Call between frames.
    void Poll();
    /// Reloads the level now: the playing level goes, a fresh one from the file takes its place.
    void Reload();
    /// The last load error ("" when the level loaded).
    const std::string& Error() const { return error_; }

private:
    using FileTimes = std::map<std::string, std::filesystem::file_time_type>;
    static FileTimes Scan();
    void ShowError(const std::string& message);

    World& world_;
    Main& main_;
    std::string levelPath_;
    FileTimes times_;
    std::chrono::steady_clock::time_point nextScan_;
    std::string error_;
    Ref<Node> errorView_;
};
