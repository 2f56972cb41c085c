// The display's posing and the per-frame pointer queue that the window runner fills.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/platform/display.h"
#include "engine/platform/pointer_input.h"

namespace {
// Checks two pieces of state that outlive a single test, the display's size and timing and the
// pointer queue, both reached through static calls. The display tests feed in text, a pose or a
// window report and read back size, dpi and refresh rate. The pointer test pushes events and then
// steps a World, whose frame makes them readable. Each test therefore starts from Reset or Clear
// and ends with it.
TEST(Display, PosesAsAPhoneFromText) {
    Display::Reset();
    struct Case {
        const char* text;
        bool ok;
        int width, height;
        float dpi;
        double hz;
    } cases[] = {
        {"1080x2340@400", true, 1080, 2340, 400, 60},
        {"1080x2340", true, 1080, 2340, 160, 60},
        {"720x1280@320@120", true, 720, 1280, 320, 120},
        {"1080x2340@400@59.94", true, 1080, 2340, 400, 59.94},
        {"1080", false, 540, 960, 160, 60},
        {"1080x2340@", false, 540, 960, 160, 60},
        {"1080x2340@400dpi", false, 540, 960, 160, 60},
        {"-5x100", false, 540, 960, 160, 60},
    };
    for (const Case& c : cases) {
        // Refused text has to leave the defaults of 540 x 960, 160 dpi and 60 Hz. Without a reset
        // per case, the pose from an earlier row would show through.
        Display::Reset();
        EXPECT_EQ(Display::PoseFromText(c.text), c.ok) << c.text;
        EXPECT_EQ(Display::Width(), c.width) << c.text;
        EXPECT_EQ(Display::Height(), c.height) << c.text;
        EXPECT_EQ(Display::Dpi(), c.dpi) << c.text;
        EXPECT_NEAR(Display::RefreshRate().Value(), c.hz, 1e-9) << c.text;
    }
    // A posed display ignores the window; a lowered resolution stays below the native one.
    Display::Reset();
    Display::Pose(1080, 2340, 400);
    Display::ReportWindow(443, 960, 96, {75, 1});
    EXPECT_EQ(Display::NativeWidth(), 1080);
    EXPECT_EQ(Display::Dpi(), 400.0f);
    Display::SetResolution(676, 1464);
    EXPECT_EQ(Display::Width(), 676);
    // A request above the native size is held to it, so 4000 comes back as 1080.
    Display::SetResolution(4000, 4000);
    EXPECT_EQ(Display::Width(), 1080);
    Display::Reset();
}

TEST(Display, FollowsTheWindowKeepingALoweredResolutionsShare) {
    Display::Reset();
    Display::ReportWindow(600, 1000, 110, {144, 1});
    EXPECT_EQ(Display::Width(), 600);
    EXPECT_EQ(Display::RefreshRate().numerator, 144u);
    Display::SetResolution(300, 500);
    // 300 of 600 is half the window, and that share carries over: 1200 x 2000 gives 600 x 1000.
    Display::ReportWindow(1200, 2000, 110, {144, 1});
    EXPECT_EQ(Display::Width(), 600);
    EXPECT_EQ(Display::Height(), 1000);
    Display::Reset();
}

TEST(PointerInput, EveryReaderSeesTheEventsOfItsFrame) {
    World world;
    PointerInput::Clear();
    PointerInput::Push({PointerPhase::Down, 0, {10, 20}, 0});
    PointerInput::Push({PointerPhase::Down, 1, {30, 40}, 0});
    EXPECT_TRUE(PointerInput::FrameEvents().empty()) << "queued for the next frame";

    world.Frame(1.0 / 60);
    ASSERT_EQ(PointerInput::FrameEvents().size(), 2u);
    EXPECT_EQ(PointerInput::FrameEvents().size(), 2u) << "reading twice sees the same events";
    EXPECT_EQ(PointerInput::ActivePointers().size(), 2u);
    // Pushed during the frame: the next frame's.
    PointerInput::Push({PointerPhase::Move, 0, {11, 21}, 0});
    PointerInput::Push({PointerPhase::Up, 1, {30, 40}, 0});
    EXPECT_EQ(PointerInput::FrameEvents().size(), 2u);

    world.Frame(1.0 / 60);
    ASSERT_EQ(PointerInput::FrameEvents().size(), 2u);
    EXPECT_EQ(PointerInput::FrameEvents()[0].phase, PointerPhase::Move);
    // Pointer 1 went up in this frame, which leaves pointer 0 at the position of its Move.
    ASSERT_EQ(PointerInput::ActivePointers().size(), 1u);
    EXPECT_EQ(PointerInput::ActivePointers()[0].position, Vec2(11, 21));

    // A frame with nothing pushed replaces the old list with an empty one.
    world.Frame(1.0 / 60);
    EXPECT_TRUE(PointerInput::FrameEvents().empty());
    PointerInput::Clear();
}
}  // namespace
