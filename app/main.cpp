// The `fling` executable: the command line (CLI11 lives in this file only), then the game.
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/level_checker.h"
#include "app/schema_command.h"

namespace {
// Twelve significant digits keep large bounds readable: 1e9 prints as 1000000000, where the
// stream's default of six would give 1e+09.
std::string Number(double v) {
    std::ostringstream out;
    out << std::setprecision(12) << v;
    return out.str();
}

/// Parses all of `text` as a finite number; NaN would slip past any range check (every comparison
/// with it is false), and an infinite time never ends a run.
bool ParseFinite(const std::string& text, double& value) {
    // strtod stops at the first character it cannot use, so "5s" leaves end at the "s" and is
    // refused. Empty text needs its own test, since there end already equals the end of the
    // string.
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(value);
}

/// A number from `low` to `high` (above `low` when `lowOpen`); the error names the bounds.
CLI::Validator Within(double low, double high, bool lowOpen = false) {
    // The same range text serves the error message and the description that CLI11 shows in the
    // help.
    const std::string range =
        (lowOpen ? "above " + Number(low) + " and up to " : "from " + Number(low) + " to ") + Number(high);
    // CLI11 reads an empty result as success and other text as the error. The lambda copies its
    // captures because the validator outlives this call.
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            double v = 0;
            // Both bounds are allowed unless lowOpen is set: Within(0, 1, true) refuses 0 and
            // accepts 1.
            if (!ParseFinite(text, v) || v < low || v > high || (lowOpen && v <= low))
                return "expected a number " + range + ", got \"" + text + "\"";
            return {};
        },
        range);
}

/// A whole number that fits 64 bits unsigned; "-1" would otherwise wrap to the largest value.
CLI::Validator Unsigned64() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // strtoull sets errno on overflow but does not clear it on success, so a stale ERANGE
            // would refuse a good number.
            errno = 0;
            char* end = nullptr;
            // The digit test comes first because strtoull itself accepts leading spaces and signs.
            // 18446744073709551616 passes this test and is then refused through ERANGE.
            const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
            if (digits) std::strtoull(text.c_str(), &end, 10);
            if (!digits || errno == ERANGE)
                return "expected a whole number from 0 to 18446744073709551615, got \"" + text + "\"";
            return {};
        },
        "from 0 to 18446744073709551615");
}

// Larger posed screens or windows only cost memory (20000x40000 pixels took 3 GB) and time.
constexpr int kMaxScreenSide = 8192;
constexpr int kMinScreenSide = 16;

/// "WxH[@dpi[@hz]]" into the options; the error text, or empty.
std::string ParseDisplay(const std::string& display, AppOptions& o) {
    // Built up front because each failure below returns this same text.
    const std::string expected = "--display: expected WxH[@dpi[@hz]] with W and H from " +
                                 std::to_string(kMinScreenSide) + " to " + std::to_string(kMaxScreenSide) +
                                 ", dpi above 0 and up to 2000, hz from 1 to 1000; got \"" + display + "\"";
    std::vector<double> parts;
    const size_t x = display.find('x');
    if (x == std::string::npos) return expected;
    // The part before the "x" goes in here and the loop adds at least one more, so parts[0] and
    // parts[1] exist further down. "1080x2340@400" gives 1080, 2340 and 400.
    std::vector<std::string> pieces{display.substr(0, x)};
    for (size_t start = x + 1;;) {
        const size_t at = display.find('@', start);
        // Without a further "@" the count is npos and the rest of the text is taken. "1080x"
        // yields an empty second piece, which ParseFinite refuses.
        pieces.push_back(display.substr(start, at == std::string::npos ? at : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    if (pieces.size() > 4) return expected;
    for (const std::string& piece : pieces) {
        double v = 0;
        if (!ParseFinite(piece, v)) return expected;
        parts.push_back(v);
    }
    // Sides must be whole numbers, so 1080.5 is refused here and not cut down by the cast below.
    auto side = [](double v) { return v >= kMinScreenSide && v <= kMaxScreenSide && v == std::floor(v); };
    if (!side(parts[0]) || !side(parts[1])) return expected;
    if (parts.size() >= 3 && (parts[2] <= 0 || parts[2] > 2000)) return expected;
    if (parts.size() >= 4 && (parts[3] < 1 || parts[3] > 1000)) return expected;
    // The options are written after the last check, so a refused text leaves them as they were.
    o.posed = true;
    o.width = static_cast<int>(parts[0]);
    o.height = static_cast<int>(parts[1]);
    // A zero stands for a dpi or refresh rate that was not given.
    o.dpi = parts.size() >= 3 ? static_cast<float>(parts[2]) : 0;
    o.refreshRate = parts.size() >= 4 ? static_cast<int>(parts[3]) : 0;
    return {};
}
}  // namespace

// Binds the command line to three sets of values (the app's options, those of check-levels and the
// schema's file name), then hands over to one of three commands. The exit code is whatever that
// command returns.
int main(int argc, char** argv) {
    CLI::App app{"Fling: drag to aim, release to launch the fist, catch and throw."};
    // This is how "fling check-levels --table X" works: the subcommand does not know --table and
    // passes it up to the main options.
    app.fallthrough();  // main options may follow the subcommand
    AppOptions o;
    std::string display;
    app.add_flag("--headless", o.headless, "Run without a window or audio device, on a fixed frame time");
    app.add_option("--frames", o.frames, "Stop after N frames")->check(Within(0, 1e9));
    app.add_option("--seconds", o.seconds, "Stop after S simulated seconds")->check(Within(0, 1e7));
    app.add_option("--levels", o.levels, "Stop after N levels have ended")->check(Within(0, 1e7));
    app.add_option("--fixed-dt", o.fixedDt, "Seconds per physics step")->check(Within(0.001, 0.1));
    app.add_option("--frame-time", o.frameTime, "Headless: seconds per frame")->check(Within(0, 1, true));
    app.add_option("--data-dir", o.dataDir, "Folder of the save file, prefs and local analytics logs");
    app.add_option("--assets", o.assets, "Asset root folder");
    app.add_option("--extra-assets", o.extraAssets,
                   "Further asset folder searched after --assets (repeatable)");
    // The each callback runs when the option is given, so an explicit --seed 0 can be told from no
    // seed at all.
    app.add_option("--seed", o.seed, "Seed of every random source")
        ->check(Unsigned64())
        ->each([&](const std::string&) { o.seeded = true; });
    app.add_flag("--autoplay", o.autoplay, "Let the built-in bot play");
    app.add_option("--screenshot", o.screenshot, "Save the last frame as PNG");
    app.add_option("--scene", o.scene, "Resource path of the scene template");
    app.add_flag("--watch", o.watch,
                 "With --scene Levels/X: reload the level whenever a template file is saved");
    app.add_option("--interstitial-interval", o.interstitialInterval, "Seconds of play between interstitials")
        ->check(Within(0, 86400));
    app.add_option("--skin", o.skin, "Hand collection configuration, e.g. v024_On_02_Oct (all twelve hands)")
        ->check(CLI::IsMember({"v022_Off", "v024_On_02_Oct", "v028_On_Popup", "v028_On_PopupNoAd",
                               "v028_On_OnlyBadge", "v030_On_Lv80Later"}));
    app.add_option("--record-demo", o.recordDemo, "Record your play as a demo track into FILE (window)");
    app.add_option("--table", o.table, "Play this level table under LevelTables/ instead of the drawn one");
    app.add_option("--display", display, "Pose as a phone screen: WxH[@dpi[@hz]], e.g. 1080x2340@400");
    app.add_option("--width", o.width, "Window width in points")
        ->check(Within(kMinScreenSide, kMaxScreenSide));
    app.add_option("--height", o.height, "Window height in points")
        ->check(Within(kMinScreenSide, kMaxScreenSide));
    app.add_option("--platform-settings", o.platformSettingsFile,
                   "File of key=value settings for the local stand-ins of adverts, analytics, network...");
    app.add_option("--platform", o.platformSettings,
                   "One key=value stand-in setting (repeatable), e.g. network=offline");
    LevelCheckOptions check;
    CLI::App* checkLevels =
        app.add_subcommand("check-levels", "Let the bot play every level of a table headlessly");
    checkLevels->add_option("--budget", check.budget, "Simulated seconds per level")
        ->check(Within(0, 3600, true));
    checkLevels->add_option("--jobs", check.jobs, "Levels played at once (0: one per core)")
        ->check(Within(0, 1024));
    std::string schemaFile;
    CLI::App* schema = app.add_subcommand("schema", "Write the JSON Schema of template files (for editors)");
    schema->add_option("--out", schemaFile, "File to write (default: standard output)");
    // This macro returns from main by itself on --help or on a parse error, so the code below sees
    // options that passed their checks.
    CLI11_PARSE(app, argc, argv);

    // The display text is split after parsing because it fills several options at once; a bad one
    // exits with 2 before a command starts.
    if (!display.empty()) {
        if (std::string error = ParseDisplay(display, o); !error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
    }
    // A subcommand converts to true when it was named on the command line; with none, the game
    // runs.
    if (*checkLevels) return CheckLevels(o, check);
    if (*schema) return WriteSchema(schemaFile);
    return RunApp(o);
}
