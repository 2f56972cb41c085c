#include "app/game_app.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/bot/autoplay_bot.h"
#include "app/game_session.h"
#include "app/level_watcher.h"
#include "app/window/window_runner.h"
#include "engine/core/prefs.h"
#include "engine/core/time.h"
#include "engine/platform/display.h"
#include "game/flow/demo_recorder.h"
#include "game/flow/main.h"

namespace {
/// Resident memory in kB (Linux /proc), -1 where it cannot be read.
long ResidentKilobytes() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1) break;
    std::fclose(f);
    return kb;
}

/// FLING_REPORT_RSS in the environment adds the resident memory to each level-end line (soak runs).
void PrintLevelLines(Main& main) {
    const bool reportMemory = std::getenv("FLING_REPORT_RSS") != nullptr;
    main.OnLevelStarted.Add([](const LevelReport& r) {
        std::printf("level %d start %s t=%.3f\n", r.index, r.path.c_str(), Time::SinceStart());
        std::fflush(stdout);
    });
    main.OnLevelEnded.Add([reportMemory](const LevelReport& r) {
        std::printf("level %d end %s %s kills=%d time=%.3f t=%.3f", r.index, r.path.c_str(),
                    LevelOutcomeName(r.outcome), r.kills, r.seconds, Time::SinceStart());
        if (reportMemory) std::printf(" rss_kb=%ld", ResidentKilobytes());
        std::printf("\n");
        std::fflush(stdout);
    });
}

struct Limits {
    long frames = 0;
    double seconds = 0;
    long levels = 0;
};

/// Whether `path` can be written, tried at start so a long recording is not lost at its end. A file
/// made by the try is removed again.
bool CanWriteFile(const std::string& path, std::string* error) {
    std::error_code ignored;
    const bool existed = std::filesystem::exists(path, ignored);
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) {
        *error = std::strerror(errno);
        return false;
    }
    std::fclose(f);
    if (!existed) std::filesystem::remove(path, ignored);
    return true;
}

/// What the frames use; in the browser they run after RunApp has returned to the page.
struct Run {
    GameSession session;
    long levelsEnded = 0;
    std::unique_ptr<LevelWatcher> watcher;

    void Poll() {
        if (watcher) watcher->Poll();
    }
};

bool LimitReached(const Limits& limits, long frame, long levelsEnded) {
    return (limits.frames > 0 && frame >= limits.frames) ||
           (limits.seconds > 0 && Time::SinceStart() >= limits.seconds) ||
           (limits.levels > 0 && levelsEnded >= limits.levels);
}
}  // namespace

int RunApp(const AppOptions& o) {
    if (std::string error; !o.recordDemo.empty() && !CanWriteFile(o.recordDemo, &error)) {
        std::fprintf(stderr, "fling: --record-demo %s: cannot write the file (%s)\n", o.recordDemo.c_str(),
                     error.c_str());
        return 1;
    }
    auto run = std::make_unique<Run>();
    GameSession& session = run->session;
    if (!session.Configure(o)) return 1;
    std::string reason;
    const bool headless = o.headless || !CanOpenWindow(&reason);
    // Without a display the game plays itself, so a bare `fling` still shows the game working.
    const bool autoplay = o.autoplay || (headless && !o.headless);
    if (!o.headless && headless)
        std::fprintf(stderr, "fling: no window (%s); the bot plays headless\n", reason.c_str());
    if (!session.Start(headless)) return 1;
    PrintLevelLines(session.main());
    session.main().OnLevelEnded.Add([r = run.get()](const LevelReport&) { ++r->levelsEnded; });
    if (autoplay) session.world().System<AutoplayBot>();
    if (!o.recordDemo.empty()) StartDemoRecording(session.main(), o.recordDemo);
    if (o.watch) {
        run->watcher = std::make_unique<LevelWatcher>(session.world(), session.main(), o.scene);
        if (!session.SceneLoaded()) run->watcher->Reload();
    }

    int status = 0;
    if (headless) {
        Limits limits{o.frames, o.seconds, o.levels};
        if (o.frames <= 0 && o.seconds <= 0 && o.levels <= 0) limits.frames = 3600;
        for (long frame = 0; !LimitReached(limits, frame, run->levelsEnded); ++frame) {
            session.world().Frame(o.frameTime);
            run->Poll();
        }
        if (!o.screenshot.empty())
            status = RenderScreenshot(session.world(), o.screenshot, Display::Width(), Display::Height());
    } else {
        WindowOptions w;
        if (!o.posed) {
            w.width = o.width;
            w.height = o.height;
        }
        w.frames = o.frames;
        w.screenshot = o.screenshot;
        w.followFocus = !o.autoplay;  // the bot is the player; nobody's mouse to ignore
        const Limits limits{o.frames, o.seconds, o.levels};
        Run* r = run.get();
#ifdef __EMSCRIPTEN__
        run.release();  // the page keeps the game for its whole life
#endif
        status = RunWindow(session.world(), w, [r, limits, frame = 0L]() mutable {
            r->Poll();
            return !LimitReached(limits, ++frame, r->levelsEnded);
        });
    }
    Prefs::Close();
    return status;
}
