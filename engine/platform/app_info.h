#pragma once
// The application's identity as the store and the analytics services see it.
#include <string>

class AppInfo {
public:
    /// The application's version string (a build setting, "1.0.0" form).
    static const std::string& Version();
    /// The engine's version string, shown by the debug menu.
    static const std::string& EngineVersion();
};
