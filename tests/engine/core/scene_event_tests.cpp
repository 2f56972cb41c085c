/*
 * Builds events by hand and checks what invoking them does to nodes and components. An event holds
 * a list of wired calls, each naming a target node, a component type, an operation and an
 * argument, and runs them before its listeners. A call that cannot run is logged or skipped
 * without stopping those after it.
 */
#include "test_support.h"

namespace {
using SceneEventTest = CoreDataTest;

TEST_F(SceneEventTest, InvokeCallsOperationsThenListeners) {
    World world;
    Node* a = world.CreateNode("A");
    a->AddComponent<Marker>();
    auto* mover = a->AddComponent<Mover>();
    Node* b = world.CreateNode("B");
    std::vector<std::string> order;
    SceneEvent event;
    event.Calls().push_back({a, "Mover", "Bump", {}});
    event.Calls().push_back({a, "", "Add", 5});  // no type: any component with the operation
    // B has no component at all, so SetActive is found as an operation of the node itself.
    event.Calls().push_back({b, "", "SetActive", false});
    // The listener looks at the mover while it is being called, so the order is proved from inside
    // Invoke and not from the end state.
    event.AddListener(
        [&] { order.push_back(mover->bumps == 1 && mover->count == 5 ? "after calls" : "too early"); });

    event.Invoke();
    EXPECT_EQ(mover->bumps, 1);
    EXPECT_EQ(mover->count, 5);
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(order, std::vector<std::string>{"after calls"});
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SceneEventTest, ARaisedValueGoesOnlyToCallsWiredWithoutAnArgument) {
    World world;
    Node* a = world.CreateNode("A");
    auto* mover = a->AddComponent<Mover>();
    SceneEvent event;
    event.Calls().push_back({a, "Mover", "Add", {}});
    event.Calls().push_back({a, "Mover", "Add", 100});
    // The raised 7 fills the call left empty, while the other keeps its own 100, giving 107.
    event.InvokeWith(7);
    EXPECT_EQ(mover->count, 107);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SceneEventTest, BadCallsAreLoggedAndTheRestStillRuns) {
    World world;
    Node* a = world.CreateNode("A");
    auto* mover = a->AddComponent<Mover>();
    Node* gone = world.CreateNode("Gone");
    SceneEvent event;
    event.Calls().push_back({gone, "Mover", "Bump", {}});            // destroyed below: skipped quietly
    event.Calls().push_back({a, "Marker", "Bump", {}});              // no such component on the node
    event.Calls().push_back({a, "Mover", "Add", std::string("x")});  // the operation throws
    event.Calls().push_back({a, "Mover", "Bump", {}});
    // The node goes after the call was wired, so the event must notice at Invoke that its target
    // no longer exists.
    world.DestroyImmediate(gone);

    event.Invoke();
    EXPECT_EQ(mover->bumps, 1);
    // Two messages for three bad calls: the missing component and the throwing operation are
    // logged, the destroyed target is not.
    ASSERT_EQ(errors_.size(), 2u);
    EXPECT_NE(errors_[0].find("no component \"Marker\" with the operation \"Bump\" on \"A\""),
              std::string::npos)
        << errors_[0];
    EXPECT_NE(errors_[1].find("Mover.Add failed"), std::string::npos) << errors_[1];
}

TEST_F(SceneEventTest, OperationsOfARegisteredBaseAreFound) {
    class Special : public Mover {};
    // Naming Mover as the base lets a call wired to "Mover" find a Special component and lets
    // "Special" use Mover's operations. Both calls below reach the same object, hence two bumps.
    ComponentRegistry::Get().Register<Special>("Special").Base("Mover");
    World world;
    Node* a = world.CreateNode("A");
    auto* special = a->AddComponent<Special>();
    SceneEvent event;
    event.Calls().push_back({a, "Mover", "Bump", {}});
    event.Calls().push_back({a, "Special", "Bump", {}});
    event.Invoke();
    EXPECT_EQ(special->bumps, 2);
}
}  // namespace
