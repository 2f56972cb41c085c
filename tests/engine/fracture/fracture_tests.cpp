/*
 * Shatters box crates in a throwaway world and checks the pieces that end up under the root node
 * FragmentPool: volume, mass, velocity and collider points, and how the pool is filled, capped and
 * reused. Each test builds its own FractureScene, adds nodes to it and reads the active pieces
 * back. The final comparison copies pieces into Piece records and expects exact equality, so the
 * random generator is seeded again right before each shatter.
 */
#include "engine/fracture/fracture.h"

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "tests/engine/fracture/mesh_geometry.h"

namespace {
// The world owns the nodes, so the raw pointers from Crate and Fragments must not be used after
// the scene is gone.
struct FractureScene {
    World world;

    FractureScene() { Random::InitState(7); }

    /// A crate of `size` at `position` drawn by a box mesh, with a body moving at `velocity`.
    Node* Crate(Vec3 position, Vec3 size = Vec3(1.0f), Vec3 velocity = Vec3(0.0f)) {
        Node* n = world.CreateNode("Crate");
        n->SetPosition(position);
        // The size goes into the node's scale while the mesh stays a unit box, so a shatter has to
        // carry the scale into the pieces itself.
        n->SetLocalScale(size);
        n->AddComponent<MeshFilter>()->primitive = PrimitiveType::Box;
        n->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>("Wood"));
        n->AddComponent<BoxCollider>();
        auto* rb = n->AddComponent<Rigidbody>();
        rb->SetMass(4);
        rb->SetVelocity(velocity);
        return n;
    }
    // Deactivated pieces stay children of the pool, so inactive ones are skipped. Without a pool
    // the list is empty. The order is that of the pool's children, which the piece by piece
    // comparison below relies on.
    std::vector<Node*> Fragments() {
        std::vector<Node*> out;
        Node* pool = world.FindRoot("FragmentPool");
        if (!pool) return out;
        for (const auto& child : pool->Children())
            if (child->ActiveSelf()) out.push_back(child.get());
        return out;
    }
};
}  // namespace

TEST(Fracture, ShatterReplacesTheNodeByTaggedFragmentsFlyingApart) {
    FractureScene s;
    Node* crate = s.Crate(Vec3(0, 3, 0), Vec3(2, 1, 1), Vec3(0, 0, 5));
    s.world.Frame(0.02);
    ASSERT_EQ(Fracture::Shatter(*crate), 8);
    EXPECT_FALSE(crate->ActiveSelf());
    std::vector<Node*> fragments = s.Fragments();
    ASSERT_EQ(fragments.size(), 8u);
    EXPECT_EQ(Fracture::ActiveFragmentCount(s.world), 8);
    float volume = 0, mass = 0;
    for (Node* f : fragments) {
        EXPECT_TRUE(f->CompareTag(Fracture::FragmentTag));
        EXPECT_EQ(f->Layer(), Layers::Fragment);
        const Mesh& mesh = *f->GetComponent<MeshFilter>()->SharedMesh();
        EXPECT_TRUE(IsClosed(mesh));
        volume += Volume(mesh);
        EXPECT_EQ(f->GetComponent<MeshCollider>()->Points().size(), mesh.positions.size());
        auto* rb = f->GetComponent<Rigidbody>();
        mass += rb->Mass();
        // Outwards from the crate's centre, on top of the crate's own motion.
        const Vec3 outward = rb->Velocity() - Vec3(0, 0, 5);
        // A positive dot product means the piece moves away from the centre: an offset of (0.5,
        // 0.2, 0) with extra velocity (1, 0.4, 0) gives 0.58.
        EXPECT_GT(glm::dot(outward, f->Position() - Vec3(0, 3, 0)), 0);
        ASSERT_EQ(f->GetComponent<MeshRenderer>()->SharedMaterials().size(), 2u);
    }
    EXPECT_NEAR(volume, 2.0f, 1e-3f) << "the crate's scale is baked into the pieces";
    EXPECT_NEAR(mass, 4.0f, 1e-3f);
    s.world.Frame(0.02);  // the fragments simulate
}

TEST(Fracture, ThePoolIsReusedAfterDeactivationAndNeverGrowsPastItsCap) {
    FractureScene s;
    Fracture::Shatter(*s.Crate(Vec3(0.0f)));
    Fracture::DeactivateAllFragments(s.world);
    EXPECT_EQ(Fracture::ActiveFragmentCount(s.world), 0);
    Fracture::Shatter(*s.Crate(Vec3(0.0f)));
    Node* pool = s.world.FindRoot("FragmentPool");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->ChildCount(), 8u) << "the second crate reused the first one's fragments";

    // With the 8 pieces already active this asks for 248 in all, so both equalities need
    // MaxFragments to be no more than that.
    for (int i = 0; i < 30; ++i) Fracture::Shatter(*s.Crate(Vec3(float(i) * 3, 0, 0)));
    EXPECT_EQ(pool->ChildCount(), size_t(Fracture::MaxFragments));
    EXPECT_EQ(Fracture::ActiveFragmentCount(s.world), Fracture::MaxFragments);
    s.world.Frame(0.02);
}

TEST(Fracture, ANodeThatDrawsNothingIsLeftAlone) {
    FractureScene s;
    Node* empty = s.world.CreateNode("Empty");
    EXPECT_EQ(Fracture::Shatter(*empty), 0);
    EXPECT_TRUE(empty->ActiveSelf());
    Fracture::DeactivateAllFragments(s.world);  // no pool yet: nothing to do
}

namespace {
// Holds copies, because the world is destroyed when ShatterCrates returns.
struct Piece {
    Vec3 position;
    Vec3 velocity;
    std::vector<Vec3> vertices;
    std::vector<std::vector<uint32_t>> submeshes;
};

/// Shatters `count` crates in turn, each from the same seed (the pool taken back between them), and
/// lists the last one's pieces.
std::vector<Piece> ShatterCrates(bool prepared, int count) {
    FractureScene s;
    std::vector<Piece> out;
    for (int i = 0; i < count; ++i) {
        // Taking back earlier pieces leaves only the last crate's active at the end. On the first
        // pass of an unprepared run there is no pool yet.
        Fracture::DeactivateAllFragments(s.world);
        Node* crate = s.Crate(Vec3(0, 3, 0), Vec3(2, 1, 1), Vec3(0, 0, 5));
        if (prepared) {
            Fracture::Prepare(*crate);
            EXPECT_EQ(s.world.FindRoot("FragmentPool")->ChildCount(), 8u) << "fragments made ahead";
            EXPECT_EQ(Fracture::ActiveFragmentCount(s.world), 0);
        }
        s.world.Frame(0.02);
        // Reseeding comes after Prepare, the frame and earlier shatters, so numbers drawn there
        // cannot shift the sequence this shatter sees.
        Random::InitState(7);
        Fracture::Shatter(*crate);
    }
    for (Node* f : s.Fragments()) {
        const Mesh& mesh = *f->GetComponent<MeshFilter>()->SharedMesh();
        out.push_back(
            {f->Position(), f->GetComponent<Rigidbody>()->Velocity(), mesh.positions, mesh.submeshes});
        // A reused fragment must not keep the collider points of its previous piece.
        EXPECT_EQ(f->GetComponent<MeshCollider>()->Points(), mesh.positions);
    }
    return out;
}
}  // namespace

TEST(Fracture, APreparedOrReusedPoolGivesTheSamePieces) {
    const std::vector<Piece> fresh = ShatterCrates(false, 1);
    ASSERT_EQ(fresh.size(), 8u);
    // Covers a pool prepared ahead, a pool used by two earlier crates, and both together.
    for (const auto& [prepared, count] : {std::pair{true, 1}, std::pair{false, 3}, std::pair{true, 3}}) {
        SCOPED_TRACE(testing::Message() << "prepared " << prepared << ", crate " << count);
        const std::vector<Piece> pieces = ShatterCrates(prepared, count);
        ASSERT_EQ(pieces.size(), fresh.size());
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].position, fresh[i].position);
            EXPECT_EQ(pieces[i].velocity, fresh[i].velocity);
            EXPECT_EQ(pieces[i].vertices, fresh[i].vertices);
            EXPECT_EQ(pieces[i].submeshes, fresh[i].submeshes);
        }
    }
}
