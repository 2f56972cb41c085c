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
struct FractureScene {
    World world;

    FractureScene() { Random::InitState(7); }

    /// A crate of `size` at `position` drawn by a box mesh, with a body moving at `velocity`.
    Node* Crate(Vec3 position, Vec3 size = Vec3(1.0f), Vec3 velocity = Vec3(0.0f)) {
        Node* n = world.CreateNode("Crate");
        n->SetPosition(position);
        n->SetLocalScale(size);
        n->AddComponent<MeshFilter>()->primitive = PrimitiveType::Box;
        n->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>("Wood"));
        n->AddComponent<BoxCollider>();
        auto* rb = n->AddComponent<Rigidbody>();
        rb->SetMass(4);
        rb->SetVelocity(velocity);
        return n;
    }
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
