/*
 * Checks how raycasts become tracked pointers and how presses and drags are worked out from them.
 * A test calls See, which raycasts the handler at one position; PointerState hears of presses
 * through OnDown and OnUp, and picks up movement when UpdatePositions reads the handler. The
 * handler lets go of stale pointers in its late update, so a drag over several frames has to be
 * raycast again after each NextFrame.
 */
#include "foundation/input/pointer_state.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/platform/display.h"
#include "engine/ui/pointer_event_data.h"
#include "foundation/input/full_screen_input_handler.h"

using Zenlo::HyperCasual::FullScreenInputHandler;
using Zenlo::HyperCasual::PointerState;

namespace {
// A 1080 x 1920 screen with a handler that the test raycasts by hand, one frame at a time.
struct Fixture {
    // Members are initialised in this order, so the world has to stand before the nodes made from
    // it.
    World world;
    Node* receiver = world.CreateNode("Receiver");
    FullScreenInputHandler* handler = world.CreateNode("Handler")->AddComponent<FullScreenInputHandler>();
    PointerEventData data{nullptr};
    std::vector<RaycastResult> results;
    PointerState state;

    Fixture() {
        Display::Pose(1080, 1920, 0);
        handler->receiver = receiver;
        world.Frame(0.1);
    }
    // The display pose is static state that outlives the fixture, so it is put back for the next
    // test.
    ~Fixture() { Display::Reset(); }
    // Results are not cleared between calls, so hits pile up over a test and a miss shows as an
    // unchanged count.
    void See(int id, Vec2 position) {
        data.pointerId = id;
        data.position = position;
        handler->Raycast(data, results);
    }
    /// Ends the frame as the owner would, and starts the next one.
    void NextFrame() {
        // The late update drops pointers not raycast in the frame that is ending, so it has to run
        // before the world moves on.
        handler->ManualLateUpdate();
        world.Frame(0.1);
    }
};
}  // namespace

TEST(FullScreenInputHandler, NormalisesByTheShorterSide) {
    Fixture f;
    // Both axes are divided by the width here, as 1080 is the shorter side. So y can pass 1: the
    // bottom or top edge of this screen lies at 1920 / 1080, about 1.78.
    const Vec2 n = FullScreenInputHandler::NormalizePointer({540, 960});
    EXPECT_FLOAT_EQ(n.x, 0.5f);
    EXPECT_FLOAT_EQ(n.y, 960.0f / 1080.0f);
}

TEST(FullScreenInputHandler, HitsTheReceiverInsideTheScreenOnly) {
    Fixture f;
    f.results.resize(2);  // hits of other raycasters already in the list
    f.See(3, {100, 200});
    ASSERT_EQ(f.results.size(), 3u);
    const RaycastResult& hit = f.results.back();
    EXPECT_EQ(hit.node, f.receiver);
    EXPECT_EQ(hit.module.Get(), f.handler);
    // The index is the hit's own place in the list: two entries were there before it.
    EXPECT_EQ(hit.index, 2);
    EXPECT_EQ(hit.distance, f.handler->distanceFromCamera);
    EXPECT_EQ(hit.screenPosition, Vec2(100, 200));
    ASSERT_NE(f.handler->GetPointer(3), nullptr);
    EXPECT_EQ(f.handler->ScreenPosition(), Vec2(100, 200));

    // The far edges count as outside: on a 1080 wide screen x = 1080 already misses.
    for (Vec2 outside : {Vec2(-1, 10), Vec2(10, -0.5f), Vec2(1080, 10), Vec2(10, 1920)}) {
        f.See(4, outside);
        EXPECT_EQ(f.results.size(), 3u) << outside.x << "," << outside.y;
    }
    // A miss neither tracks its pointer nor moves the position left by pointer 3.
    EXPECT_EQ(f.handler->GetPointer(4), nullptr);
    EXPECT_EQ(f.handler->ScreenPosition(), Vec2(100, 200));
}

TEST(FullScreenInputHandler, DropsPointersNotRaycastThisFrame) {
    Fixture f;
    f.See(1, {10, 10});
    f.See(2, {20, 20});
    f.handler->ManualLateUpdate();  // same frame: both stay
    EXPECT_EQ(f.handler->GetPointers().size(), 2u);
    f.world.Frame(0.1);
    f.See(2, {25, 20});
    f.handler->ManualLateUpdate();
    // Pointer 1 was last raycast a frame ago, so this late update drops it and keeps pointer 2 at
    // its new place.
    ASSERT_EQ(f.handler->GetPointers().size(), 1u);
    EXPECT_EQ(f.handler->GetPointers()[0].Id, 2);
    EXPECT_EQ(f.handler->GetPointers()[0].ScreenPosition, Vec2(25, 20));
}

TEST(PointerState, SumsMovementOfPressedPointers) {
    Fixture f;
    f.state.OnDown(1, {100, 100});
    f.state.OnDown(2, {300, 500});
    f.state.OnDown(3, {700, 700});
    f.state.OnUp(3);  // released pointers add nothing
    f.See(1, {104, 100});
    f.See(2, {304, 500});
    f.See(3, {800, 700});
    f.state.UpdatePositions(*f.handler);
    f.NextFrame();
    f.See(1, {110, 100});
    f.See(2, {310, 500});
    f.See(3, {900, 700});
    f.state.UpdatePositions(*f.handler);

    // Measured from the press: 100 to 110 and 300 to 310 give 10 + 10 = 20. The 12 below counts
    // from the last update: 104 to 110 and 304 to 310. Pointer 3 would have added 200 if it were
    // still down.
    EXPECT_EQ(f.state.DownPointerDeltaSum(), Vec2(20, 0));
    EXPECT_NEAR(f.state.DownNormalizedPointerDeltaSum().x, 20.0f / 1080.0f, 1e-6f);
    EXPECT_NEAR(f.state.NormalizedPointerDeltaSum().x, 12.0f / 1080.0f, 1e-6f);  // this frame only
    EXPECT_EQ(f.state.GetPointers().size(), 3u);

    // Held pointers start their sum again from where they are now, while the released one keeps
    // its press point.
    f.state.ResetDownPointers();
    EXPECT_EQ(f.state.DownPointerDeltaSum(), Vec2(0, 0));
    EXPECT_EQ(f.state.GetPointers()[2].DownScreenPosition(), Vec2(700, 700));  // not down: kept
}

TEST(PointerState, PointerLostWithoutReleaseCountsAsReleased) {
    Fixture f;
    f.state.OnDown(1, {100, 100});
    f.See(1, {100, 100});
    f.state.UpdatePositions(*f.handler);
    EXPECT_TRUE(f.state.AnyDown());

    // Two frames are needed: the first late update still finds the pointer raycast in its frame,
    // the second does not. UpdatePositions then misses it in the handler and releases it.
    f.NextFrame();  // the pointer is not raycast any more
    f.NextFrame();
    f.state.UpdatePositions(*f.handler);
    EXPECT_FALSE(f.state.AnyDown());
    ASSERT_EQ(f.state.GetPointers().size(), 1u);  // kept, released
    EXPECT_FALSE(f.state.GetPointers()[0].Down());
}

TEST(PointerState, NewestPointerIsTheLastPressed) {
    Fixture f;
    EXPECT_FALSE(f.state.NewestNormalizedPointer().has_value());
    f.state.OnDown(5, {108, 0});
    f.state.OnDown(6, {216, 0});  // same frame, same time: the first one stays
    EXPECT_FLOAT_EQ(f.state.NewestNormalizedPointer()->x, 0.1f);
    // Moves the clock on, so pointer 7 gets a later press time than 5 and 6 and wins with 324 /
    // 1080 = 0.3.
    f.world.Frame(0.1);
    f.state.OnDown(7, {324, 0});
    EXPECT_FLOAT_EQ(f.state.NewestNormalizedPointer()->x, 0.3f);
    f.state.OnUp(7);
    // The choice falls back to the pointers still held. 5 and 6 tie once more and 5 wins, giving
    // 108 / 1080 = 0.1 and not 216 / 1080 = 0.2.
    EXPECT_FLOAT_EQ(f.state.NewestNormalizedPointer()->x, 0.1f);
    f.state.OnUp(5);
    f.state.OnUp(6);
    EXPECT_FALSE(f.state.NewestNormalizedPointer().has_value());
}
