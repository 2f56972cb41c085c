// Programming mistakes stop a debug or sanitizer build at the spot, with a message.
#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace {
// Destroys the parent, or the node itself when it is a root, from inside Update. Either way the
// node whose callback is still running is among those to go.
struct SelfDestroyer : Component {
    void Update() override { world().DestroyImmediate(node()->Parent() ? node()->Parent() : node()); }
};

class EngineAssertTest : public ::testing::Test {
protected:
    // GTEST_SKIP in SetUp also keeps the test body from running. Without assertions the statements
    // would not die, and EXPECT_DEATH would fail.
    void SetUp() override {
#if !FLING_ASSERTS
        GTEST_SKIP() << "engine assertions are compiled out in this build";
#endif
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

TEST_F(EngineAssertTest, FollowingADestroyedHandleStops) {
    EXPECT_DEATH(
        {
            World world;
            Ref<Node> gone = world.CreateNode("Gone");
            world.DestroyImmediate(gone.Get());
            (void)gone->Name();
        },
        "followed a null or destroyed handle");
    // A handle that was never set must stop through operator* just as a destroyed one stops
    // through operator->.
    EXPECT_DEATH(
        {
            Ref<Node> never;
            (void)(*never).Name();
        },
        "followed a null or destroyed handle");
}

TEST_F(EngineAssertTest, DestroyingTheNodeWhoseCallbackRunsStops) {
    EXPECT_DEATH(
        {
            World world;
            Node* parent = world.CreateNode("Parent");
            world.CreateNode("Child", parent)->AddComponent<SelfDestroyer>();
            world.Frame(1.0 / 60);
            world.Frame(1.0 / 60);
        },
        "DestroyImmediate of the node whose callback is running");
}
}  // namespace
