// Motion scripts whose arithmetic is easy to get wrong: the shuttle's ping-pong and sawtooth.
#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/engine_state.h"
#include "game/levelscripts/motion_movers.h"

namespace {
// Time runs from GoingCar, and expectedX is the offset from the starting x of 5, not a world
// position.
struct Case {
    bool pingPong;
    float directionAdjust;
    float seconds;
    float expectedX;
};

// After 2 s the path is s = 4. The ping-pong has turned at 3 and come back to 2, so x is 7; the
// sawtooth has jumped back to 0 and reached 1, so x is 6. A directionAdjust of -1 mirrors the
// offset.
TEST(MotionScripts, ShuttleRunsAPingPongOrASawtoothFromWhereItStarted) {
    // SPEED 2, reach 3 on X: s = 2 t; ping-pong 0 → 3 → 0 every 3 s, sawtooth 0 → 3 every 1.5 s.
    const Case cases[] = {{true, 1, 1.0f, 2.0f},  {true, 1, 2.0f, 2.0f},  {true, 1, 3.0f, 0.0f},
                          {false, 1, 1.0f, 2.0f}, {false, 1, 2.0f, 1.0f}, {false, -1, 1.0f, -2.0f}};
    for (const Case& c : cases) {
        World world;
        Node* cart = world.CreateNode("Cart");
        cart->SetPosition(Vec3(5, 0, 0));
        cart->AddComponent<BoxCollider>();
        auto* body = cart->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        auto* shuttle = cart->AddComponent<ObjectMoveController>();
        shuttle->ObjRB = body;
        shuttle->moveVal = Vec3(3, 0, 0);
        shuttle->SPEED = 2;
        shuttle->addPingpong = c.pingPong;
        shuttle->directionAdjust = c.directionAdjust;
        world.Frame(0.02);
        EXPECT_FLOAT_EQ(cart->Position().x, 5) << "it waits for GoingCar";
        shuttle->GoingCar();
        // Adding 0.5 rounds to the nearest frame count, because a quotient just under 50 would
        // otherwise be cut to 49.
        for (int i = 0; i < static_cast<int>(c.seconds / 0.02f + 0.5f); ++i) world.Frame(0.02);
        // One frame moves the cart 0.04, so the tolerance allows for about one frame of
        // difference.
        EXPECT_NEAR(cart->Position().x, 5 + c.expectedX, 0.05f)
            << (c.pingPong ? "ping-pong" : "sawtooth") << " at " << c.seconds << " s";
    }
    ResetEngineState();
}
}  // namespace
