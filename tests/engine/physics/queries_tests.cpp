// Ray, sphere and overlap queries: order, reach, masks and triggers.
#include <array>
#include <cmath>

#include "engine/physics/mesh_collider.h"
#include "physics_fixture.h"

namespace {

// Rays, sphere casts and overlap spheres are fired at boxes and a textured wall placed by hand,
// and the answers are compared with distances worked out from their faces. Everything can be
// queried as soon as it is built: only the last test steps the world, to show that queries follow
// moving bodies. Row supplies three boxes for the tests of order and count, and the others place
// their own. The Physics functions search the whole scene, while a collider's own Raycast tests
// that collider alone.
class QueryTest : public PhysicsTest {
protected:
    /// Static unit boxes along +Z at these distances, created out of order.
    void Row() {
        // A result in creation order would read At8, At2, At5, so it cannot pass for a sorted one.
        for (float z : {8.0f, 2.0f, 5.0f})
            Box({0, 0, z}, Vec3(1.0f), false)->SetName("At" + std::to_string(int(z)));
    }
};

TEST_F(QueryTest, RaycastAllIsSortedByDistance) {
    Row();
    std::vector<RaycastHit> hits = Physics::RaycastAll(Ray{{0, 0, 0}, {0, 0, 1}});
    ASSERT_EQ(hits.size(), 3u);
    // Distances run to the front face, half a unit before the centre: 2 - 0.5 = 1.5, and likewise
    // 4.5 and 7.5.
    EXPECT_FLOAT_EQ(hits[0].distance, 1.5f);
    EXPECT_FLOAT_EQ(hits[1].distance, 4.5f);
    EXPECT_FLOAT_EQ(hits[2].distance, 7.5f);
    EXPECT_EQ(hits[1].node->Name(), "At5");
    EXPECT_NEAR(hits[1].point.z, 4.5f, 1e-5f);
    EXPECT_NEAR(hits[1].normal.z, -1.0f, 1e-5f);
    EXPECT_EQ(hits[1].rigidbody.Get(), nullptr);

    RaycastHit first;
    // The direction need not have unit length.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 3}, first));
    EXPECT_EQ(first.node->Name(), "At2");
    // The nearest face is at 1.5, so a reach of 1.4 stops just short.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 1.4f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));

    // Only the nearest two fit.
    std::array<RaycastHit, 2> buffer;
    // The result is the number of hits written, not the three that exist, and the buffer must hold
    // the nearest ones whatever the creation order.
    EXPECT_EQ(Physics::RaycastNonAlloc(Ray{{0, 0, 0}, {0, 0, 1}}, buffer), 2);
    EXPECT_EQ(buffer[0].node->Name(), "At2");
    EXPECT_EQ(buffer[1].node->Name(), "At5");
}

TEST_F(QueryTest, SphereCastOfUnlimitedLengthFindsAThinObjectARayMisses) {
    // The pole spans x 0.29 to 0.31, so a ray along x 0 passes it by 0.29; a sphere needs a larger
    // radius than that to touch it.
    Node* pole = Box({0.3f, 0, 500}, Vec3(0.02f, 4, 0.02f), false);
    Ray ray{{0, 0, 0}, {0, 0, 1}};
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(ray, hit));
    ASSERT_TRUE(Physics::SphereCast(ray, 0.5f, hit, Physics::Infinity));
    EXPECT_EQ(hit.node.Get(), pole);
    // The sphere touches the pole's near edge when its centre is sqrt(0.5^2 - 0.29^2) before it.
    EXPECT_NEAR(hit.distance, 500 - 0.01f - std::sqrt(0.25f - 0.29f * 0.29f), 0.02f);
    // The point is on the pole's near face, while the distance is how far the sphere's centre
    // travelled, about 499.58.
    EXPECT_NEAR(hit.point.z, 499.99f, 0.02f);
    EXPECT_FALSE(Physics::SphereCast(ray, 0.25f, hit));
    EXPECT_FALSE(Physics::SphereCast(ray, 0.5f, hit, 400));

    std::vector<RaycastHit> all = Physics::SphereCastAll(Ray{{0.3f, 0, 0}, {0, 0, 1}}, 0.5f);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].node.Get(), pole);
}

TEST_F(QueryTest, NearestHitLiesBeyondTheBoxOfAnObjectThatStartsSooner) {
    // A bar across the path at 45 degrees: its box begins at z 2.3, its surface at z 8.9.
    Node* bar = Box({3, 0, 6}, Vec3(10, 1, 0.2f), false);
    // Three units to the side at 45 degrees put the bar's centre line at z 9 on the ray's path. A
    // search that took the start of its bounding box for a hit would stop there and miss Near,
    // whose face is at 4.5.
    bar->SetRotation(Math::Euler(0, 45, 0));
    Box({0, 0, 5}, Vec3(1.0f), false)->SetName("Near");
    Node* beyond = Box({0, 0, 12}, Vec3(1.0f), false);
    const struct {
        float radius;  // 0: a ray
        float distance;
    } cases[] = {{0, 4.5f}, {0.2f, 4.3f}};
    // The sphere stops a radius before the face: 4.5 - 0.2 = 4.3.
    for (const auto& c : cases) {
        RaycastHit hit;
        const Ray ray{{0, 0, 0}, {0, 0, 1}};
        ASSERT_TRUE(c.radius > 0 ? Physics::SphereCast(ray, c.radius, hit) : Physics::Raycast(ray, hit));
        EXPECT_EQ(hit.node->Name(), "Near") << c.radius;
        EXPECT_NEAR(hit.distance, c.distance, 0.02f) << c.radius;
    }
    RaycastHit hit;
    // Starting at z 10, the ray has Near and the bar behind it and only the box at 12 ahead.
    ASSERT_TRUE(Physics::Raycast({0, 0, 10}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.node.Get(), beyond);
}

TEST_F(QueryTest, LayerMaskExcludesLayersTenAndTwelve) {
    Node* enemyRoot = Box({0, 0, 2}, Vec3(1.0f), false);
    enemyRoot->SetLayer(10);
    // A body whose nearer part is on layer 12 and farther part on layer 0.
    Node* carried = world.CreateNode("Carried");
    carried->SetPosition({0, 0, 5});
    carried->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Node* held = world.CreateNode("Held", carried);
    // Offsets are relative to the body at z 5: Held sits at z 4 with its face at 3.75, Rest at z 6
    // with its face at 5.75.
    held->SetLocalPosition({0, 0, -1});
    held->SetLayer(12);
    held->AddComponent<BoxCollider>()->SetSize(Vec3(0.5f));
    Node* rest = world.CreateNode("Rest", carried);
    rest->SetLocalPosition({0, 0, 1});
    rest->AddComponent<BoxCollider>()->SetSize(Vec3(0.5f));

    uint32_t mask = ~((1u << 10) | (1u << 12));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, mask));
    // The mask is judged by each collider's own layer, not by the body's: Held is skipped, yet
    // Rest on the same body is hit.
    EXPECT_EQ(hit.collider.Get(), rest->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.node.Get(), carried);  // the body's node
    EXPECT_EQ(hit.rigidbody.Get(), carried->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.distance, 5.75f, 1e-4f);

    ASSERT_TRUE(Physics::SphereCast({0, 0, -3}, 0.2f, {0, 0, 1}, hit, Physics::Infinity, mask));
    EXPECT_EQ(hit.collider.Get(), rest->GetComponent<BoxCollider>());

    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.node.Get(), enemyRoot);
    // With only bit 12 set, Held is the single hit.
    EXPECT_EQ(Physics::RaycastAll(Ray{{0, 0, 0}, {0, 0, 1}}, Physics::Infinity, 1u << 12).size(), 1u);
}

TEST_F(QueryTest, TriggersAreReportedUnlessAskedNotTo) {
    Node* zone = Box({0, 0, 3}, Vec3(1.0f), false);
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Box({0, 0, 6}, Vec3(1.0f), false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.node.Get(), zone);
    // The per-call option lets the ray through the zone to the box at 6, whose face is at 5.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, Physics::AllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
    // This changes the default, which a call without the option then follows.
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
    // Put back by hand, since the fixture's TearDown resets only the layer matrix.
    Physics::SetQueriesHitTriggers(true);
}

TEST_F(QueryTest, OverlapSphereFindsWhatItTouches) {
    Row();
    Node* mover = Box({0, 0, 3.6f}, Vec3(0.5f));
    Body(mover)->SetUseGravity(false);
    // The sphere covers z 2.4 to 4.2 on the axis, so it reaches the face at 2.5 and the mover,
    // which begins at 3.35, but not the face at 4.5.
    std::vector<Collider*> found = Physics::OverlapSphere({0, 0, 3.3f}, 0.9f);
    ASSERT_EQ(found.size(), 2u);  // the box at 2 (its face at 2.5) and the mover; not the one at 5
    std::array<Collider*, 4> buffer{};
    // From z 0.4 to 8.6 the sphere touches all three boxes and the mover, filling the buffer
    // exactly; the mask in the next call leaves out layer 0 and with it all four.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 4.5f}, 4.1f, buffer), 4);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 4.5f}, 4.1f, buffer, ~1u), 0);
    EXPECT_TRUE(Physics::OverlapSphere({0, 10, 0}, 1).empty());
}

// A unit cube whose front face (towards -Z) carries the texture from (0, 0) bottom left to (1, 1).
MeshCollider* TexturedWall(World& world, Vec3 position, Vec3 scale) {
    Node* n = world.CreateNode("Wall");
    n->SetPosition(position);
    n->SetLocalScale(scale);
    auto* collider = n->AddComponent<MeshCollider>();
    std::vector<Vec3> corners;
    // X varies fastest and z slowest, so corners 0 to 3 form the front face in the order of the
    // four texture coordinates below. Changing the nesting would break both the triangles and the
    // mapping.
    for (float z : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            for (float x : {-0.5f, 0.5f}) corners.push_back({x, y, z});
    // The two triangles use only corners 0 to 3; the back four belong to no triangle.
    collider->SetMesh(corners, {0, 2, 3, 0, 3, 1}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    return collider;
}

TEST_F(QueryTest, RaysReportTheTextureCoordinateOfAMeshSurface) {
    MeshCollider* wall = TexturedWall(world, {1, 2, 5}, {4, 2, 0.2f});
    // The face spans x in [-1, 3] and y in [1, 3].
    const struct {
        Vec2 at, uv;
    } cases[] = {{{-1, 1}, {0, 0}},
                 {{1, 2}, {0.5f, 0.5f}},
                 {{2.6f, 1.3f}, {0.9f, 0.15f}},
                 {{0, 2.9f}, {0.25f, 0.95f}}};
    // The expected values are ((x + 1) / 4, (y - 1) / 2): the point (2.6, 1.3) gives 3.6 / 4 = 0.9
    // and 0.3 / 2 = 0.15.
    for (const auto& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vec3(c.at, -10), {0, 0, 1}, hit)) << c.at.x << ", " << c.at.y;
        EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-4f) << c.at.x << ", " << c.at.y;
        EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-4f) << c.at.x << ", " << c.at.y;
    }
    // A collider without a surface reports (0, 0).
    Box({1, 2, 0}, Vec3(0.5f), false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 2, -10}, {0, 0, 1}, hit));
    EXPECT_NE(hit.collider.Get(), wall);
    EXPECT_EQ(hit.textureCoord, Vec2(0.0f));
    // Asked alone, the wall is found behind the box, whatever its layer.
    wall->node()->SetLayer(5);
    ASSERT_TRUE(wall->Raycast(Ray{{1, 2, -10}, {0, 0, 1}}, hit, 20));
    EXPECT_EQ(hit.collider.Get(), wall);
    EXPECT_NEAR(hit.textureCoord.x, 0.5f, 1e-4f);
    // The wall's front is at z 4.9, which is 14.9 from the start: within a reach of 20 but not of
    // 5.
    EXPECT_FALSE(wall->Raycast(Ray{{1, 2, -10}, {0, 0, 1}}, hit, 5)) << "too short";
    EXPECT_FALSE(wall->Raycast(Ray{{5, 2, -10}, {0, 0, 1}}, hit, 20)) << "beside it";
}

TEST_F(QueryTest, QueriesSeeBodiesWhereTheLastStepLeftThem) {
    Node* falling = Box({0, 5, 3});
    Step(10);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 3}, {0, -1, 0}, hit));
    // The top face is half a unit above the centre, so the ray must meet the body at the same
    // height the node reports after the step.
    EXPECT_NEAR(hit.point.y, falling->Position().y + 0.5f, 1e-4f);
    Body(falling)->SetPosition({0, -20, 3});  // teleports take effect for queries at once
    // No step runs between the teleport and this ray, so the new pose must already be in the query
    // structures.
    ASSERT_TRUE(Physics::Raycast({0, 10, 3}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, -19.5f, 1e-4f);
}

}  // namespace
