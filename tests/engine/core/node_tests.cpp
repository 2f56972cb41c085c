/*
 * Covers the node tree: transforms passed from parent to child, moving nodes between parents, and
 * searches by path or component type. Values are set in one space, world or local, and read in the
 * other, so both conversions and the refresh of derived values are tested. Searches go down
 * through children or up through parents, and find a component by its own type or a base of it.
 */
#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/world.h"

namespace {
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct Marker : Component {};
struct Other : Component {};
// Searches skip nodes whose components do not override a type's callbacks.
struct Ticking : Component {
    void Update() override {}
    void FixedUpdate() override {}
};
// Overrides one callback itself and inherits the two of Ticking, so a search for Ticking has to
// count inherited overrides too.
struct TickingMore final : Ticking {
    void LateUpdate() override {}
};
struct OnlyUpdates : Component {
    void Update() override {}
};
}  // namespace

TEST(Node, WorldTransformFollowsParentAndCachesChanges) {
    World world;
    Node* parent = world.CreateNode("parent");
    Node* child = world.CreateNode("child", parent);
    parent->SetPosition({1, 2, 3});
    parent->SetEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    child->SetLocalPosition({0, 0, 1});
    // +Z of a parent turned 90 degrees about Y points along +X; scale 2 doubles the offset.
    ExpectNear(child->Position(), {3, 2, 3});
    ExpectNear(child->Forward(), {1, 0, 0});
    ExpectNear(child->LossyScale(), {2, 2, 2});
    ExpectNear(parent->InverseTransformPoint(child->Position()), {0, 0, 1});

    // Position was read above, so an outdated cached value would show here. The world offset from
    // the parent is (-1, -2, -3); undoing the turn and halving for the scale gives the local
    // position (1.5, -1, -0.5).
    child->SetPosition({0, 0, 0});
    ExpectNear(child->Position(), {0, 0, 0});
    ExpectNear(parent->TransformPoint(child->LocalPosition()), {0, 0, 0});
}

TEST(Node, SetParentKeepsWorldPoseOrLocalPlacement) {
    World world;
    Node* a = world.CreateNode("a");
    Node* b = world.CreateNode("b");
    a->SetPosition({5, 0, 0});
    b->SetPosition({0, 1, 0});
    // With true the world position stays and the local one is worked out: (0, 1, 0) minus the
    // parent's (5, 0, 0) is (-5, 1, 0).
    b->SetParent(a, true);
    ExpectNear(b->Position(), {0, 1, 0});
    ExpectNear(b->LocalPosition(), {-5, 1, 0});
    Node* c = world.CreateNode("c");
    c->SetLocalPosition({0, 1, 0});
    // With false the local position stays, so the node moves in the world along with its new
    // parent.
    c->SetParent(a, false);
    ExpectNear(c->Position(), {5, 1, 0});
    // A node cannot move under its own descendant.
    a->SetParent(c);
    EXPECT_EQ(a->Parent(), nullptr);
}

TEST(Node, LookAtAndEulerConventions) {
    World world;
    Node* n = world.CreateNode();
    n->LookAt({10, 0, 0});
    ExpectNear(n->Forward(), {1, 0, 0});
    ExpectNear(n->EulerAngles(), {0, 90, 0}, 1e-3f);
    // Euler angles apply z, then x, then y: x = 90 turns forward down.
    n->SetEulerAngles({90, 0, 0});
    ExpectNear(n->Forward(), {0, -1, 0});
    n->SetEulerAngles({30, 200, 10});
    // The y angle must come back as 200 and not as the equal turn of -160.
    ExpectNear(Math::EulerAngles(Math::Euler({30, 200, 10})), {30, 200, 10}, 1e-2f);
}

TEST(Node, FindByPathAndComponentsInHierarchy) {
    World world;
    Node* root = world.CreateNode("root");
    Node* hips = world.CreateNode("Hips", root);
    Node* head = world.CreateNode("Head", world.CreateNode("Spine", hips));
    EXPECT_EQ(root->Find("Hips/Spine/Head"), head);
    EXPECT_EQ(root->Find(""), root);
    EXPECT_EQ(root->Find("Hips/Nope"), nullptr);
    // The path leaves out the starting node's own name, so Find on that same node accepts it as it
    // is.
    EXPECT_EQ(head->PathFrom(root), "Hips/Spine/Head");

    auto* m = head->AddComponent<Marker>();
    head->AddComponent<Other>();
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), m);
    EXPECT_EQ(head->GetComponentInParent<Marker>(), m);
    // The upward search starts at the node itself and does not look below it, where the marker is.
    EXPECT_EQ(hips->GetComponentInParent<Marker>(), nullptr);
    // Head stays switched on itself but is inactive through its parent, and the search then passes
    // it over unless told to include inactive nodes.
    hips->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), m);
    EXPECT_EQ(root->GetComponentsInChildren<Component>(true).size(), 2u);
}

// A quick check of which callbacks a node's components override may rule a search out early, but
// it must not hide a match. It has to stay right as components come and go.
TEST(Node, ComponentsAreFoundThroughTheCallbacksTheyInherit) {
    World world;
    Node* a = world.CreateNode("a");
    Node* b = world.CreateNode("b", a);
    b->AddComponent<OnlyUpdates>();
    EXPECT_EQ(b->GetComponent<Ticking>(), nullptr) << "overrides only part of Ticking's callbacks";
    auto* derived = b->AddComponent<TickingMore>();
    EXPECT_EQ(a->GetComponentInChildren<Ticking>(), derived);
    EXPECT_EQ(b->GetComponent<TickingMore>(), derived);
    auto* base = b->AddComponent<Ticking>();
    world.Destroy(derived);
    // A frame of zero length carries out the pending destruction without letting time pass.
    world.Frame(0.0);
    EXPECT_EQ(b->GetComponent<Ticking>(), base) << "the node's callbacks are worked out again";
    world.Destroy(base);
    world.Frame(0.0);
    EXPECT_EQ(a->GetComponentInChildren<Ticking>(), nullptr);
    EXPECT_NE(b->GetComponent<OnlyUpdates>(), nullptr);
}
