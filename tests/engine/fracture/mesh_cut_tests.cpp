/*
 * Cuts meshes and nodes with a plane and measures the halves: their volumes must add up to the
 * whole, they must have no holes, and each must stay on its side. The mesh form of MeshCut::Cut
 * takes a point, a normal and the index of the submesh for the cap, and its `above` half lies on
 * the side the normal points to. The node form, used by the last test, takes a world-space plane
 * and returns the resulting nodes with their materials set.
 */
#include "engine/fracture/mesh_cut.h"

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "tests/engine/fracture/mesh_geometry.h"

namespace {
// Largest or smallest signed distance from the vertices to the plane, positive on the side of the
// normal. Normalising makes it a true length: a vertex at z = 0.5 against normal (0, 0, -2) gives
// -0.5, not -1.
float SignedDistanceRange(const Mesh& m, Vec3 point, Vec3 normal, bool max) {
    float r = max ? -1e9f : 1e9f;
    for (const Vec3& p : m.positions) {
        float d = glm::dot(Math::Normalized(normal), p - point);
        r = max ? std::max(r, d) : std::min(r, d);
    }
    return r;
}
}  // namespace

TEST(MeshCut, HalvesOfABoxAreClosedConvexPiecesOnTheirSides) {
    // The box spans -0.5 to 0.5, so a plane at x = 0.25 leaves 0.25 above. A negative aboveVolume
    // means that share is not checked, only the sum of both halves.
    struct Case {
        Vec3 point, normal;
        float aboveVolume;
    };
    // Through the centre, off centre, obliquely, and through edges and corners of the box.
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, 0.5f}, {{0.25f, 0, 0}, {1, 0, 0}, 0.25f}, {{0, 0, 0}, {0, 0, -2}, 0.5f},
        {{0, 0, 0}, {1, 1, 0}, 0.5f}, {{0, 0, 0}, {1, 1, 1}, 0.5f},      {{0, 0.1f, 0}, {0.3f, 1, -0.2f}, -1},
    };
    const Mesh& box = *Mesh::Primitive(PrimitiveType::Box);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "normal " << c.normal.x << "," << c.normal.y << "," << c.normal.z);
        MeshHalves halves = MeshCut::Cut(box, c.point, c.normal, 1);
        ASSERT_TRUE(halves.above && halves.below);
        std::string error;
        EXPECT_TRUE(halves.above->Validate(&error)) << error;
        EXPECT_TRUE(halves.below->Validate(&error)) << error;
        EXPECT_TRUE(IsClosed(*halves.above));
        EXPECT_TRUE(IsClosed(*halves.below));
        const float above = Volume(*halves.above), below = Volume(*halves.below);
        EXPECT_GT(above, 0) << "faces wind outwards";
        EXPECT_GT(below, 0);
        EXPECT_NEAR(above + below, 1.0f, 1e-4f);
        if (c.aboveVolume > 0) {
            EXPECT_NEAR(above, c.aboveVolume, 1e-4f);
        }
        // The lowest vertex of the upper half and the highest of the lower one may touch the plane
        // but not cross it, within rounding.
        EXPECT_GE(SignedDistanceRange(*halves.above, c.point, c.normal, false), -1e-4f);
        EXPECT_LE(SignedDistanceRange(*halves.below, c.point, c.normal, true), 1e-4f);
        ASSERT_EQ(halves.above->submeshes.size(), 2u) << "the cap goes into its own submesh";
        EXPECT_FALSE(halves.above->submeshes[1].empty());
        // The cap closes the upper half from underneath, so its normals point against the plane's
        // normal.
        for (uint32_t i : halves.above->submeshes[1])
            EXPECT_NEAR(glm::dot(halves.above->normals[i], Math::Normalized(c.normal)), -1.0f, 1e-4f);
    }
}

TEST(MeshCut, APlaneMissingTheMeshLeavesItWholeOnOneSide) {
    const Mesh& box = *Mesh::Primitive(PrimitiveType::Box);
    MeshHalves halves = MeshCut::Cut(box, Vec3(0, 2, 0), Vec3(0, 1, 0), 1);
    EXPECT_FALSE(halves.above);
    ASSERT_TRUE(halves.below);
    EXPECT_NEAR(Volume(*halves.below), 1.0f, 1e-4f);
    // A plane along a face touches without cutting.
    halves = MeshCut::Cut(box, Vec3(0.5f, 0, 0), Vec3(1, 0, 0), 1);
    EXPECT_FALSE(halves.above);
    EXPECT_TRUE(halves.below);
    EXPECT_FALSE(MeshCut::Cut(box, Vec3(0.0f), Vec3(0.0f), 1).above) << "no normal, no plane";
}

TEST(MeshCut, RecursiveCutsOfASphereKeepItsVolumeAndCapsShareOneSubmesh) {
    std::vector<std::shared_ptr<Mesh>> pieces{Mesh::Primitive(PrimitiveType::Sphere)->Clone()};
    // Measured from the mesh, since a faceted sphere does not have the volume of the ideal one.
    const float whole = Volume(*pieces.front());
    const Vec3 normals[] = {{1, 0.2f, 0}, {0, 1, 0.3f}, {0.4f, 0, 1}};
    for (Vec3 n : normals) {
        // New halves go into a second list because growing `pieces` inside the loop would
        // invalidate `p`.
        std::vector<std::shared_ptr<Mesh>> next;
        for (auto& p : pieces) {
            MeshHalves h = MeshCut::Cut(*p, p->LocalBounds().center, n, 1);
            ASSERT_TRUE(h.above && h.below);
            next.push_back(h.above);
            next.push_back(h.below);
        }
        pieces = std::move(next);
    }
    ASSERT_EQ(pieces.size(), 8u);
    float total = 0;
    for (auto& p : pieces) {
        EXPECT_TRUE(IsClosed(*p));
        EXPECT_EQ(p->submeshes.size(), 2u);
        total += Volume(*p);
    }
    EXPECT_NEAR(total, whole, 1e-3f);
}

namespace {
// Members are initialised in declaration order and later ones are built from earlier ones, so
// world must stay ahead of victim, and victim ahead of its components.
struct CutScene {
    World world;
    Node* victim = world.CreateNode("Plank");
    MeshFilter* filter = victim->AddComponent<MeshFilter>();
    MeshRenderer* renderer = victim->AddComponent<MeshRenderer>();
    std::shared_ptr<Material> wood = std::make_shared<Material>("Wood");
    std::shared_ptr<Material> inside = std::make_shared<Material>("Inside");

    CutScene() {
        filter->primitive = PrimitiveType::Box;
        renderer->SetSharedMaterial(wood);
        victim->SetLocalScale(Vec3(4, 1, 1));
        victim->SetLayer(5);
    }
};
}  // namespace

TEST(MeshCut, CuttingANodeKeepsTheVictimOrLeavesItAlone) {
    {
        CutScene s;
        // World x = 0.5 is local x = 0.125 on a plank stretched 4 times along x.
        std::vector<Node*> nodes = MeshCut::Cut(*s.victim, Vec3(0.5f, 0, 0), Vec3(1, 0, 0), s.inside, true);
        ASSERT_EQ(nodes.size(), 2u);
        EXPECT_EQ(nodes[0], s.victim);
        Node* other = nodes[1];
        EXPECT_EQ(other->Parent(), s.victim->Parent());
        EXPECT_EQ(other->Layer(), 5);
        EXPECT_EQ(other->LocalScale(), Vec3(4, 1, 1));
        // Mesh volumes are in local units: the kept half runs from x = -0.5 to 0.125, which is
        // 0.625, and the other takes 0.375. The plank's scale of 4 plays no part.
        EXPECT_NEAR(Volume(*s.filter->SharedMesh()), 0.625f, 1e-4f);
        EXPECT_NEAR(Volume(*other->GetComponent<MeshFilter>()->SharedMesh()), 0.375f, 1e-4f);
        const auto materials = other->GetComponent<MeshRenderer>()->SharedMaterials();
        ASSERT_EQ(materials.size(), 2u);
        EXPECT_EQ(materials[0], s.wood);
        EXPECT_EQ(materials[1], s.inside);
        EXPECT_EQ(s.renderer->SharedMaterials(), materials);

        // Cutting a piece again adds to its cap submesh instead of growing another one.
        std::vector<Node*> again = MeshCut::Cut(*other, Vec3(1, 0, 0), Vec3(0, 1, 0.2f), s.inside, true);
        ASSERT_EQ(again.size(), 2u);
        EXPECT_EQ(again[1]->GetComponent<MeshFilter>()->SharedMesh()->submeshes.size(), 2u);
        EXPECT_EQ(again[1]->GetComponent<MeshRenderer>()->SharedMaterials().size(), 2u);
    }
    {
        CutScene s;
        std::vector<Node*> nodes = MeshCut::Cut(*s.victim, Vec3(0.0f), Vec3(0, 1, 0), nullptr, false);
        ASSERT_EQ(nodes.size(), 2u);
        EXPECT_NE(nodes[0], s.victim);
        EXPECT_NE(nodes[1], s.victim);
        // Comparing pointers shows that the filter still uses the shared primitive and not a cut
        // copy.
        EXPECT_EQ(s.filter->SharedMesh(), Mesh::Primitive(PrimitiveType::Box).get())
            << "the victim is untouched";
        EXPECT_EQ(nodes[0]->GetComponent<MeshRenderer>()->SharedMaterials().back(), s.wood)
            << "without a cap material the cut faces look like the mesh";
        // A plane that misses returns no nodes, unlike the mesh form, which still hands back the
        // whole mesh as one half.
        EXPECT_TRUE(MeshCut::Cut(*s.victim, Vec3(0, 5, 0), Vec3(0, 1, 0), nullptr, false).empty());
    }
}
