// Plays one level with the bot in a window and saves pictures of its moments into OUT:
// <level>_aim.png (aiming), <level>_catch.png (the frame after a catch), <level>_throw.png (a
// thrown body in flight) and <level>_complete.png; with --hand-window also hand_window.png, the
// hand selection window opened after the level. Needs a display: run it under xvfb-run
// (tools/contact_sheet/make_contact_sheet.sh does).
//
//   fling_moments --level Level13 --out DIR [--hand-window] [--assets DIR]
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/bot/autoplay_bot.h"
#include "app/game_session.h"
#include "app/window/window_runner.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/template.h"
#include "engine/render/screen_capture.h"
#include "game/flow/level.h"
#include "game/flow/main.h"
#include "game/player/hand.h"
#include "game/player/player.h"
#include "game/progress/ui_button.h"

namespace {
constexpr long kMaxFrames = 60 * 40;
constexpr int kThrowFrames = 12;       // a thrown body is well on its way
constexpr int kHandWindowFrames = 45;  // the window has slid in
}  // namespace

int main(int argc, char** argv) {
    std::string level, out, assets;
    bool handWindow = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--level" && i + 1 < argc)
            level = argv[++i];
        else if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (a == "--assets" && i + 1 < argc)
            assets = argv[++i];
        else if (a == "--hand-window")
            handWindow = true;
        else {
            std::fprintf(stderr,
                         "usage: fling_moments --level NAME --out DIR [--hand-window] [--assets DIR]\n");
            return 2;
        }
    }
    if (level.empty() || out.empty()) {
        std::fprintf(stderr, "fling_moments: --level and --out are needed\n");
        return 2;
    }
    const std::filesystem::path dir(out);
    std::filesystem::create_directories(dir / "data");
    Log::SetEcho(false);

    AppOptions o;
    o.assets = assets.empty() ? FLING_DEFAULT_ASSET_DIR : assets;
    o.dataDir = (dir / "data").string();
    o.seeded = true;
    o.seed = 1;
    o.skin = "v024_On_02_Oct";  // every hand in the collection
    GameSession session;
    if (!session.Configure(o) || !session.Start(false)) return 1;
    // Placed under Main, the level is the one Main plays first.
    if (!Instantiate(session.world(), "Levels/" + level, session.main().node())) {
        std::fprintf(stderr, "fling_moments: Levels/%s did not load\n", level.c_str());
        return 1;
    }
    session.world().System<AutoplayBot>();

    enum Moment { Aim, Catch, Throw, Complete, HandWindow, Count };
    const char* suffix[Count] = {"_aim.png", "_catch.png", "_throw.png", "_complete.png", ""};
    bool taken[Count] = {};
    long frame = 0, lastShot = -1, handWindowFrame = -1;
    int throwFrames = -1, afterLast = 0;
    bool caught = false;
    // One request per frame: the capture of a frame keeps only the latest request.
    auto shoot = [&](Moment m) {
        if (taken[m] || lastShot == frame) return;
        taken[m] = true;
        lastShot = frame;
        const std::string name = m == HandWindow ? "hand_window.png" : level + suffix[m];
        ScreenCapture::CaptureScreenshot((dir / name).string());
    };
    WindowOptions w;
    w.hidden = true;
    w.fixedFrameTime = 1.0 / 60.0;
    w.frames = kMaxFrames;
    const Moment last = handWindow ? HandWindow : Complete;
    const int status = RunWindow(session.world(), w, [&] {
        ++frame;
        Main& main = session.main();
        Level* lv = main.level.Get();
        Hand* hand = lv && lv->player ? lv->player->hand.Get() : nullptr;
        if (hand && !taken[Complete]) {
            const HandState state = hand->GetHandState();
            if (state == HandState::Grab && !hand->Punching()) shoot(Aim);
            // Caught this frame: the picture is of the next one.
            if (caught && !taken[Catch]) shoot(Catch);
            if (state == HandState::Grabbed && taken[Aim]) caught = true;
            if (taken[Catch] && state == HandState::EmptyHanded && throwFrames < 0) throwFrames = 0;
            if (throwFrames >= 0 && ++throwFrames == kThrowFrames) shoot(Throw);
            if (lv->Completed()) shoot(Complete);
        }
        if (handWindow && taken[Complete] && handWindowFrame < 0 && lastShot < frame &&
            main.selectHandButton) {
            main.selectHandButton->justClicked = true;
            handWindowFrame = frame;
        }
        if (handWindowFrame >= 0 && frame - handWindowFrame == kHandWindowFrames) shoot(HandWindow);
        // The last picture is written when the next frame is drawn.
        return !taken[last] || ++afterLast < 3;
    });
    int missing = 0;
    for (int m = 0; m < Count; ++m)
        if ((m != HandWindow || handWindow) && !taken[m]) {
            std::fprintf(stderr, "fling_moments: %s: no %s moment\n", level.c_str(),
                         m == HandWindow ? "hand window" : suffix[m] + 1);
            ++missing;
        }
    std::filesystem::remove_all(dir / "data");
    return status != kWindowOk ? 1 : missing ? 3 : 0;
}
