// Under a display: the bot plays level 1 in the real window; pictures of the aim, the catch, the
// throw and the completed level are saved (and their moments checked).
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/bot/autoplay_bot.h"
#include "app/game_session.h"
#include "app/window/window_runner.h"
#include "engine/render/screen_capture.h"
#include "game/enemies/enemy.h"
#include "game/flow/level.h"
#include "game/flow/main.h"
#include "game/player/hand.h"
#include "game/player/player.h"

TEST(BotWindow, PlaysLevelOneAndPicturesAimCatchThrowAndCompletion) {
    std::string reason;
    if (!CanOpenWindow(&reason)) GTEST_SKIP() << "no display: " << reason;
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("fling_bot_window_" + std::to_string(::getpid()));
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out / "data");

    AppOptions o;
    o.assets = FLING_ASSET_DIR;
    o.dataDir = (out / "data").string();
    o.table = "Standard";
    o.seeded = true;
    o.seed = 1;
    GameSession session;
    ASSERT_TRUE(session.Configure(o));
    ASSERT_TRUE(session.Start(false));
    session.world().System<AutoplayBot>();

    enum Shot { Aim, Catch, Throw, Complete, Count };
    const char* names[Count] = {"aim.png", "catch.png", "throw.png", "complete.png"};
    bool taken[Count] = {};
    int throwFrames = -1;
    int framesAfterComplete = 0;
    long frame = 0, lastShot = -1;
    // One request per frame: the capture of a frame keeps only the latest request.
    auto shoot = [&](Shot s) {
        if (taken[s] || lastShot == frame) return;
        taken[s] = true;
        lastShot = frame;
        ScreenCapture::CaptureScreenshot((out / names[s]).string());
    };
    WindowOptions w;
    w.fixedFrameTime = 1.0 / 60.0;
    w.frames = 900;
    const int status = RunWindow(session.world(), w, [&] {
        Level* level = Main::instance ? Main::instance->level.Get() : nullptr;
        Hand* hand = level && level->player ? level->player->hand.Get() : nullptr;
        ++frame;
        if (!hand) return true;
        const HandState state = hand->GetHandState();
        if (state == HandState::Grab && !hand->Punching()) shoot(Aim);
        if (state == HandState::Grabbed && !hand->Punching() && taken[Aim]) shoot(Catch);
        if (taken[Catch] && state == HandState::EmptyHanded && throwFrames < 0) throwFrames = 0;
        if (throwFrames >= 0 && ++throwFrames == 12) shoot(Throw);  // the body in flight
        if (taken[Throw] && level->Completed()) shoot(Complete);
        // The last picture is written when the next frame is drawn.
        return !taken[Complete] || ++framesAfterComplete < 3;
    });
    EXPECT_EQ(status, kWindowOk);
    for (int s = 0; s < Count; ++s) {
        EXPECT_TRUE(taken[s]) << names[s] << " moment never came";
        if (taken[s]) {
            EXPECT_TRUE(std::filesystem::exists(out / names[s])) << names[s];
        }
    }
}
