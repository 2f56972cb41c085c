/*
 * Fixes the order in which a World calls a component's callbacks, and when destroyed objects
 * really go. Probe appends each callback to one shared list, and the tests compare that list with
 * the expected sequence after activating, enabling, destroying or stepping frames. Thrower and
 * Counter show that one failing Update does not keep another component from its own.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {
// Shared by the tests of this file and kept between them, so a test that reads it clears it first.
std::vector<std::string> events;

// The id is read when a callback runs, so an id set after AddComponent shows up only in the
// callbacks that come later.
struct Probe : Component {
    std::string id = "p";
    void Awake() override { events.push_back(id + ".Awake"); }
    void OnEnable() override { events.push_back(id + ".OnEnable"); }
    void Start() override { events.push_back(id + ".Start"); }
    void Update() override { events.push_back(id + ".Update"); }
    void OnDisable() override { events.push_back(id + ".OnDisable"); }
    void OnDestroy() override { events.push_back(id + ".OnDestroy"); }
};

struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
};
struct Counter : Component {
    int updates = 0;
    void Update() override { ++updates; }
};
using Events = std::vector<std::string>;
}  // namespace

// Start waits for the first frame and runs once; the second frame adds just an Update.
TEST(Lifecycle, AwakeAtOnceStartBeforeFirstUpdate) {
    World world;
    events.clear();
    Node* n = world.CreateNode();
    n->AddComponent<Probe>();
    EXPECT_EQ(events, (Events{"p.Awake", "p.OnEnable"}));
    world.Frame(0.016);
    world.Frame(0.016);
    EXPECT_EQ(events, (Events{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.Update"}));
}

// An inactive parent holds back the child's callbacks even though the child itself was not
// switched off. Awake runs once, while OnEnable repeats with each activation. Start comes after
// the second OnEnable because no frame passed during the first active spell.
TEST(Lifecycle, InactiveNodesWakeOnActivation) {
    World world;
    events.clear();
    Node* parent = world.CreateNode("parent");
    parent->SetActive(false);
    Node* child = world.CreateNode("child", parent);
    child->AddComponent<Probe>();
    world.Frame(0.016);
    EXPECT_TRUE(events.empty());
    parent->SetActive(true);
    EXPECT_EQ(events, (Events{"p.Awake", "p.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(events.back(), "p.OnDisable");
    parent->SetActive(true);
    world.Frame(0.016);
    EXPECT_EQ(events, (Events{"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnEnable", "p.Start", "p.Update"}));
}

// Awake follows the node's activity and OnEnable the component's own switch as well, so a disabled
// component on an active node gets the first without the second, and no Start or Update.
TEST(Lifecycle, DisabledComponentIsAwakeButNotEnabled) {
    World world;
    events.clear();
    Node* n = world.CreateNode();
    n->SetActive(false);
    auto* p = n->AddComponent<Probe>();
    p->SetEnabled(false);
    n->SetActive(true);
    world.Frame(0.016);
    EXPECT_EQ(events, (Events{"p.Awake"}));
    p->SetEnabled(true);
    world.Frame(0.016);
    EXPECT_EQ(events, (Events{"p.Awake", "p.OnEnable", "p.Start", "p.Update"}));
}

TEST(Lifecycle, DestroyIsDeferredToFrameEndAndHandlesReadGone) {
    World world;
    events.clear();
    Node* n = world.CreateNode();
    Node* child = world.CreateNode("child", n);
    auto* p = child->AddComponent<Probe>();
    Ref<Node> nodeRef(n);
    Ref<Probe> probeRef(p);
    world.Frame(0.016);
    world.Destroy(n);
    EXPECT_TRUE(nodeRef);  // still there until the frame ends
    EXPECT_TRUE(n->IsDestroying());
    // The frame that removes the node does not update it any more: the list below holds a single
    // Update, from the frame before.
    world.Frame(0.016);
    EXPECT_FALSE(nodeRef);
    EXPECT_FALSE(probeRef);
    EXPECT_TRUE(nodeRef == nullptr);
    EXPECT_EQ(events, (Events{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.OnDisable", "p.OnDestroy"}));
    EXPECT_TRUE(world.Roots().empty());
}

// Four frames of 0.1 make 0.4 seconds, short of the 0.5 asked for; the fifth frame reaches it.
TEST(Lifecycle, DelayedDestroyWaitsScaledSeconds) {
    World world;
    Ref<Node> n(world.CreateNode());
    world.Destroy(n.Get(), 0.5f);
    for (int i = 0; i < 4; ++i) world.Frame(0.1);
    EXPECT_TRUE(n);
    world.Frame(0.1);
    EXPECT_FALSE(n);
}

TEST(Lifecycle, DestroyComponentOnlyAndExceptionsDoNotStopTheFrame) {
    World world;
    Log::SetEcho(false);
    Node* n = world.CreateNode();
    // Added before the counter on the same node, so a thrown exception that ended the frame's
    // updates would show as missing counts.
    n->AddComponent<Thrower>();
    auto* counter = n->AddComponent<Counter>();
    world.Frame(0.016);
    world.Frame(0.016);
    EXPECT_EQ(counter->updates, 2);
    Ref<Counter> ref(counter);
    world.Destroy(counter);
    // A component marked for destruction is no longer found, even before the frame that removes
    // it.
    EXPECT_EQ(n->GetComponent<Counter>(), nullptr);
    world.Frame(0.016);
    EXPECT_FALSE(ref);
    EXPECT_EQ(n->Components().size(), 1u);
    Log::SetEcho(true);
}

// Inside the scope AddComponent does not wake the component, so the id can still be set. Had Awake
// run at once, the list would begin with "p.Awake". The scope's end wakes it without a frame.
TEST(Lifecycle, ConstructionScopeWakesAfterWiring) {
    World world;
    events.clear();
    Node* root;
    {
        World::ConstructionScope scope(world);
        root = world.CreateNode("root");
        root->AddComponent<Probe>()->id = "a";
        EXPECT_TRUE(events.empty());
    }
    EXPECT_EQ(events, (Events{"a.Awake", "a.OnEnable"}));
}
