#pragma once
// Everything the command line can set. Parsed in main.cpp (the only file that includes CLI11).
#include <cstdint>
#include <string>
#include <vector>

struct AppOptions {
    bool headless = false;
    long frames = 0;                       ///< stop after this many frames (0: no limit)
    double seconds = 0;                    ///< stop after this many simulated seconds (0: no limit)
    long levels = 0;                       ///< stop after this many level ends (0: no limit)
    double fixedDt = 0.02;                 ///< seconds per physics step
    double frameTime = 1.0 / 60.0;         ///< headless: simulated seconds per frame
    std::string dataDir;                   ///< "" = the user's data directory
    std::string assets;                    ///< "" = the assets folder next to the sources or the binary
    std::vector<std::string> extraAssets;  ///< folders searched after `assets` (test and bench levels)
    uint64_t seed = 0;
    bool seeded = false;
    bool autoplay = false;
    std::string screenshot;  ///< PNG of the last frame
    std::string scene = "Scenes/Main";
    bool watch = false;               ///< reload the scene's level when a template file changes
    std::string table;                ///< level table name replacing the AB-drawn one ("" = drawn)
    std::string skin;                 ///< hand collection configuration ("" = the shipped "v022_Off")
    float interstitialInterval = 30;  ///< seconds of play between interstitials the loop asks for
    // Display posing (tests pose as a phone)
    int width = 540;  ///< window width, or the posed screen's pixels when `posed`
    int height = 960;
    bool posed = false;                         ///< pose as a phone screen of width x height
    float dpi = 0;                              ///< 0: as reported by the display
    int refreshRate = 0;                        ///< 0: as reported by the display
    std::string platformSettingsFile;           ///< "key=value" lines for the outside-service stand-ins
    std::vector<std::string> platformSettings;  ///< "key=value" options, applied after the file
    std::string recordDemo;                     ///< file to record the player's pointer track into
};
