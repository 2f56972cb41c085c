/*
 * Keeps the build's version macros as strings, made on first call and returned by reference.
 */
#include "engine/platform/app_info.h"

const std::string& AppInfo::Version() {
    static const std::string version = FLING_APP_VERSION;
    return version;
}

const std::string& AppInfo::EngineVersion() {
    static const std::string version = FLING_ENGINE_VERSION;
    return version;
}
