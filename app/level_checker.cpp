#include "app/level_checker.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/bot/autoplay_bot.h"
#include "app/game_session.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/flow/main.h"

namespace {
struct LevelResult {
    int index = 0;
    std::string path;
    std::string loadError;
    bool won = false;
    double seconds = 0;
    int kills = 0;
};

std::string TempDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fling-check-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}
}  // namespace

int CheckLevels(const AppOptions& app, const LevelCheckOptions& options) {
    AppOptions o = app;
    o.headless = true;
    // A fresh save, so the run starts at the table's first level.
    if (o.dataDir.empty()) o.dataDir = TempDataDir();
    if (!o.seeded) {
        o.seeded = true;
        o.seed = 1;
    }
    GameSession session;
    if (!session.Configure(o)) return 1;
    if (!session.Start(true)) return 1;
    session.world().System<AutoplayBot>();
    Main& main = session.main();

    std::vector<LevelResult> results;
    std::string pendingLoadError;
    const int logId = Log::Subscribe([&](std::string_view message, std::string_view, LogLevel level) {
        if (level == LogLevel::Error && message.rfind("Path: ", 0) == 0) {
            LevelResult r;
            r.index = static_cast<int>(results.size());
            r.path = std::string(message.substr(6, message.find(' ', 6) - 6));
            r.loadError = std::string(message);
            results.push_back(r);
        }
    });
    double levelStart = 0;
    bool playing = false;
    main.OnLevelStarted.Add([&](const LevelReport&) {
        levelStart = Time::SinceStart();
        playing = true;
    });
    main.OnLevelEnded.Add([&](const LevelReport& r) {
        playing = false;
        LevelResult result;
        result.index = static_cast<int>(results.size());
        result.path = r.path;
        result.won = r.outcome == LevelOutcome::Completed;
        result.seconds = r.seconds;
        result.kills = r.kills;
        results.push_back(result);
    });

    const double frameTime = o.frameTime;
    size_t expected = 0;
    for (long frame = 0;; ++frame) {
        session.world().Frame(frameTime);
        if (frame == 0) expected = main.levelPaths.size();
        if (expected == 0 && frame > 0) break;
        if (results.size() >= expected && frame > 0) break;
        // Over budget: move on; the level counts as not won.
        if (playing && Time::SinceStart() - levelStart > options.budget) {
            playing = false;
            main.DebugNextLevel();
        }
        if (Time::SinceStart() > (options.budget + 30) * (expected + 1)) break;  // a stuck loop
    }
    Log::Unsubscribe(logId);

    int won = 0, failed = 0;
    for (const LevelResult& r : results) {
        if (!r.loadError.empty())
            std::printf("%3d  %-40s  load error: %s\n", r.index, r.path.c_str(), r.loadError.c_str());
        else
            std::printf("%3d  %-40s  loaded  %-7s  %6.2f s  kills %d\n", r.index, r.path.c_str(),
                        r.won ? "won" : "NOT WON", r.seconds, r.kills);
        (r.won ? won : failed)++;
    }
    const bool complete = results.size() >= expected && expected > 0;
    std::printf("%d of %zu levels won%s\n", won, expected, complete ? "" : " (the run stopped early)");
    return complete && failed == 0 ? 0 : 1;
}
