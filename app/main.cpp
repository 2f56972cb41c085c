// The `fling` executable: the command line (CLI11 lives in this file only), then the game.
#include <CLI/CLI.hpp>

#include "app/game_app.h"
#include "app/level_checker.h"

int main(int argc, char** argv) {
    CLI::App app{"Fling: drag to aim, release to launch the fist, catch and throw."};
    app.fallthrough();  // main options may follow the subcommand
    AppOptions o;
    std::string display;
    app.add_flag("--headless", o.headless, "Run without a window or audio device, on a fixed frame time");
    app.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    app.add_option("--seconds", o.seconds, "Stop after S simulated seconds")->check(CLI::NonNegativeNumber);
    app.add_option("--levels", o.levels, "Stop after N levels have ended")->check(CLI::NonNegativeNumber);
    app.add_option("--fixed-dt", o.fixedDt, "Seconds per physics step")->check(CLI::PositiveNumber);
    app.add_option("--frame-time", o.frameTime, "Headless: seconds per frame")->check(CLI::PositiveNumber);
    app.add_option("--data-dir", o.dataDir, "Folder of the save file, prefs and local analytics logs");
    app.add_option("--assets", o.assets, "Asset root folder");
    app.add_option("--extra-assets", o.extraAssets, "Further asset folder searched after --assets (repeatable)");
    app.add_option("--seed", o.seed, "Seed of every random source")->each([&](const std::string&) { o.seeded = true; });
    app.add_flag("--autoplay", o.autoplay, "Let the built-in bot play");
    app.add_option("--screenshot", o.screenshot, "Save the last frame as PNG");
    app.add_option("--scene", o.scene, "Resource path of the scene template");
    app.add_option("--interstitial-interval", o.interstitialInterval, "Seconds of play between interstitials")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--skin", o.skin, "Hand collection configuration, e.g. v024_On_02_Oct (all twelve hands)")
        ->check(CLI::IsMember({"v022_Off", "v024_On_02_Oct", "v028_On_Popup", "v028_On_PopupNoAd",
                               "v028_On_OnlyBadge", "v030_On_Lv80Later"}));
    app.add_option("--record-demo", o.recordDemo, "Record your play as a demo track into FILE (window)");
    app.add_option("--table", o.table, "Play this level table under LevelTables/ instead of the drawn one");
    app.add_option("--display", display, "Pose as a phone screen: WxH[@dpi[@hz]], e.g. 1080x2340@400");
    app.add_option("--width", o.width, "Window width in points")->check(CLI::PositiveNumber);
    app.add_option("--height", o.height, "Window height in points")->check(CLI::PositiveNumber);
    app.add_option("--platform-settings", o.platformSettingsFile,
                   "File of key=value settings for the local stand-ins of adverts, analytics, network...");
    app.add_option("--platform", o.platformSettings, "One key=value stand-in setting (repeatable), e.g. network=offline");
    LevelCheckOptions check;
    CLI::App* checkLevels = app.add_subcommand("check-levels", "Let the bot play every level of a table headlessly");
    checkLevels->add_option("--budget", check.budget, "Simulated seconds per level")->check(CLI::PositiveNumber);
    CLI11_PARSE(app, argc, argv);

    if (!display.empty()) {
        int w = 0, h = 0;
        float dpi = 0;
        double hz = 0;
        int n = std::sscanf(display.c_str(), "%dx%d@%f@%lf", &w, &h, &dpi, &hz);
        if (n < 2 || w <= 0 || h <= 0) {
            std::fprintf(stderr, "--display: expected WxH[@dpi[@hz]], got \"%s\"\n", display.c_str());
            return 2;
        }
        o.posed = true;
        o.width = w;
        o.height = h;
        o.dpi = n >= 3 ? dpi : 0;
        o.refreshRate = n >= 4 ? static_cast<int>(hz) : 0;
    }
    if (*checkLevels) return CheckLevels(o, check);
    return RunApp(o);
}
