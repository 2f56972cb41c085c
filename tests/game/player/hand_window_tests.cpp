// In a real window: press, drag the aim marker onto the crate, release, watch the fist fly and
// catch it, then press and release again to throw it. Screenshots of the aim, the catch and the
// throw are written to the working directory (hand_aim.png, hand_catch.png, hand_throw.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/window/window_runner.h"
#include "engine/platform/display.h"
#include "engine/platform/pointer_input.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "foundation/input/multi_pointer_input_module.h"
#include "game/player/throwable_object.h"
#include "tests/game/player/player_fixture.h"

namespace {
// Fixed time per frame, so the frame counts in the script below also measure time: the 30 frames
// of dragging last half a second, and the 600-frame limit is ten seconds.
constexpr double kFrame = 1.0 / 60.0;

class HandWindowTest : public PlayerTest {
protected:
    // Swaps the plain input object of the base fixture for a catcher on a canvas, so that events
    // pushed to the device queue reach the game through the UI event system.
    void SetUp() override {
        std::string reason;
        // The skip leaves SetUp before the base fixture creates its world. TearDown still runs
        // after a skip and relies on `world` being null then.
        if (!CanOpenWindow(&reason)) GTEST_SKIP() << reason;
        PlayerTest::SetUp();
        // The queue is static and outlives a test, so events left in it would be played into this
        // one.
        PointerInput::Clear();
        Node* events = world->CreateNode("EventSystem");
        events->AddComponent<EventSystem>();
        events->AddComponent<Zenlo::MultiPointerInputModule>();
        Node* canvas = world->CreateNode("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<GraphicRaycaster>();
        Node* catcher = world->CreateNode("Input", canvas);
        catcher->AddComponent<RectTransform>()->Stretch();
        input = catcher->AddComponent<InputManager>();
        // Must come before LoadLevel, which hands `main` to the level and runs its first frame.
        main->input = input;
        ASSERT_NE(LoadLevel(), nullptr);
    }
    void TearDown() override {
        PointerInput::Clear();
        if (world) PlayerTest::TearDown();
    }
    /// Queues a mouse event at screen pixel `screen` (bottom-left origin; the device queue is top-left).
    static void Push(PointerPhase phase, Vec2 screen) {
        // Flips y into device coordinates: in a window 960 pixels high, a screen y of 200 is
        // queued as 760.
        PointerInput::Push({.phase = phase,
                            .pointerId = 0,
                            .position = Vec2(screen.x, float(Display::Height()) - screen.y),
                            .time = Time::UnscaledSinceStart()});
    }
    static std::string Shot(const std::string& name) {
        return (std::filesystem::current_path() / name).string();
    }
    /// The colour of the last drawn frame at a screen pixel (bottom-left origin).
    Color PixelAt(Vec2 p) {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        // A failed read gives black, which fails the colour checks of the test, since they need
        // red to exceed another channel.
        if (!world->System<GlRenderer>().ReadPixels(rgba, w, h) || w <= 0 || h <= 0) return Color(0, 0, 0, 0);
        // The image read back may differ in size from the display, so the point is scaled to it.
        // The clamp keeps a point on the right edge, where x would equal w, inside the row.
        const int x = Math::Clamp(int(p.x * w / Display::Width()), 0, w - 1);
        const int y = Math::Clamp(int((Display::Height() - p.y) * h / Display::Height()), 0, h - 1);
        const uint8_t* px = &rgba[(size_t(y) * w + x) * 4];
        return Color(px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1);
    }
};
}  // namespace

TEST_F(HandWindowTest, PressDragReleaseCatchesTheCrateAndASecondTapThrowsIt) {
    auto* crate = Find("Crate")->GetComponent<ThrowableObject>();
    const Vec3 crateStart = crate->node()->Position();
    const Vec2 onCrate = ScreenOf(crateStart + Vec3(0, 0.2f, 0));
    const Vec2 dragFrom = onCrate + Vec2(-160, 120);
    const Vec2 throwAt = ScreenOf(Vec3(0.5f, 0, 14));
    // -1 means not yet. The script counts frames from 1, so a test for > 0 tells whether the event
    // has happened.
    int caughtFrame = -1, thrownFrame = -1;
    bool aimShot = false, catchShot = false, throwShot = false;
    Vec3 markerAtAim{0.0f}, crateAtCatch{0.0f}, crateAtThrow{0.0f};
    Color crosshairPixel, cratePixel;
    int thrown = 0;
    hand()->onThrow.Add([&] { ++thrown; });

    long frame = 0;
    // Runs the scenario as a timeline over `frame` and returns whether to go on. The catch and the
    // throw have no fixed frame, so later steps are timed from the frame where each was first
    // seen.
    auto script = [&]() -> bool {
        ++frame;
        if (frame == 10) Push(PointerPhase::Down, dragFrom);
        // Thirty even steps. Frame 25 is half way, 80 pixels left of the crate and 60 above it,
        // and frame 40 lands exactly on `onCrate`.
        if (frame > 10 && frame <= 40)
            Push(PointerPhase::Move, dragFrom + (onCrate - dragFrom) * (float(frame - 10) / 30));
        // The marker is read before the release is queued, because letting go moves it away from
        // the aim.
        if (frame == 41) {
            markerAtAim = player()->Target()->Position();
            // On the ring, beside the grey dot in its middle.
            crosshairPixel = PixelAt(ScreenOf(markerAtAim + Camera::Main()->node()->Right() * 0.12f));
            aimShot = world->System<GlRenderer>().SaveScreenshot(Shot("hand_aim.png"));
            Push(PointerPhase::Up, onCrate);
        }
        // The state alone is not enough: the fist must also have stopped punching. The check on
        // `caughtFrame` keeps the first such frame.
        if (caughtFrame < 0 && hand()->GetHandState() == HandState::Grabbed && !hand()->Punching())
            caughtFrame = int(frame);
        // A third of a second after the catch, which gives the hand time to carry the crate to its
        // holding point.
        if (caughtFrame > 0 && frame == caughtFrame + 20) {
            crateAtCatch = crate->node()->Position();
            cratePixel = PixelAt(ScreenOf(crateAtCatch));
            catchShot = world->System<GlRenderer>().SaveScreenshot(Shot("hand_catch.png"));
            Push(PointerPhase::Down, throwAt);
        }
        // Six frames after the press, so the second tap is held for a tenth of a second.
        if (caughtFrame > 0 && frame == caughtFrame + 26) Push(PointerPhase::Up, throwAt);
        if (thrownFrame < 0 && thrown > 0) thrownFrame = int(frame);
        if (thrownFrame > 0 && frame == thrownFrame + 8) {
            crateAtThrow = crate->node()->Position();
            throwShot = world->System<GlRenderer>().SaveScreenshot(Shot("hand_throw.png"));
        }
        // Ends 41 frames after the throw, or at frame 600 if no throw came, so a failed catch
        // cannot hang the test.
        return frame < 600 && !(thrownFrame > 0 && frame > thrownFrame + 40);
    };
    WindowOptions options;
    options.fixedFrameTime = kFrame;
    options.hidden = true;
    // The checks below read values that the script filled in, so they mean nothing if the window
    // did not run.
    ASSERT_EQ(RunWindow(*world, options, script), kWindowOk);

    EXPECT_LT(Math::Distance(markerAtAim, crateStart), 0.8f) << "the marker was dragged onto the crate";
    EXPECT_GT(crosshairPixel.r, crosshairPixel.g + 0.2f) << "the red marker is drawn";
    // Fatal, since without a catch `crateAtCatch` is still the zero vector.
    ASSERT_GT(caughtFrame, 0) << "the crate was caught";
    EXPECT_LT(Math::Distance(crateAtCatch, hand()->grabbedTransform->Position()), 1.0f)
        << "carried to the holding point";
    EXPECT_GT(cratePixel.r, cratePixel.b + 0.15f) << "the wooden crate is in view, in front of the camera";
    ASSERT_GT(thrownFrame, 0) << "the crate was thrown";
    EXPECT_GT(crateAtThrow.z, crateAtCatch.z + 1.0f) << "flying towards the aim";
    // Reads where the crate is now, after the run has ended, and not a position saved by the
    // script.
    EXPECT_GT(crate->node()->Position().z, crateStart.z) << "landed beyond where it stood";
    EXPECT_TRUE(aimShot && catchShot && throwShot);
}
