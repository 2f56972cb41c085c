#pragma once
#include <string>

class DataPaths {
public:
    /// The directory for saves, prefs and local logs: the override if set, else
    /// $XDG_DATA_HOME/fling or ~/.local/share/fling. Created on first use.
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string dir);
};
