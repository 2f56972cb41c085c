#include "app/game_app.h"

#include <cstdio>

#include "app/bot/autoplay_bot.h"
#include "app/game_session.h"
#include "app/window/window_runner.h"
#include "engine/core/prefs.h"
#include "engine/core/time.h"
#include "engine/platform/display.h"
#include "game/flow/demo_recorder.h"
#include "game/flow/main.h"

namespace {
void PrintLevelLines(Main& main) {
    main.OnLevelStarted.Add([](const LevelReport& r) {
        std::printf("level %d start %s t=%.3f\n", r.index, r.path.c_str(), Time::SinceStart());
        std::fflush(stdout);
    });
    main.OnLevelEnded.Add([](const LevelReport& r) {
        std::printf("level %d end %s %s kills=%d time=%.3f t=%.3f\n", r.index, r.path.c_str(),
                    LevelOutcomeName(r.outcome), r.kills, r.seconds, Time::SinceStart());
        std::fflush(stdout);
    });
}

bool LimitReached(long frames, double seconds, long frame) {
    return (frames > 0 && frame >= frames) || (seconds > 0 && Time::SinceStart() >= seconds);
}
}  // namespace

int RunApp(const AppOptions& o) {
    GameSession session;
    if (!session.Configure(o)) return 1;
    std::string reason;
    const bool headless = o.headless || !CanOpenWindow(&reason);
    // Without a display the game plays itself, so a bare `fling` still shows the game working.
    const bool autoplay = o.autoplay || (headless && !o.headless);
    if (!o.headless && headless) std::fprintf(stderr, "fling: no window (%s); the bot plays headless\n", reason.c_str());
    if (!session.Start(headless)) return 1;
    PrintLevelLines(session.main());
    if (autoplay) session.world().System<AutoplayBot>();
    if (!o.recordDemo.empty()) StartDemoRecording(session.main(), o.recordDemo);

    int status = 0;
    if (headless) {
        const long frames = o.frames <= 0 && o.seconds <= 0 ? 3600 : o.frames;
        for (long frame = 0; !LimitReached(frames, o.seconds, frame); ++frame) session.world().Frame(o.frameTime);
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
        long frame = 0;
        status = RunWindow(session.world(), w, [&] { return !LimitReached(o.frames, o.seconds, ++frame); });
    }
    Prefs::Save();
    return status;
}
