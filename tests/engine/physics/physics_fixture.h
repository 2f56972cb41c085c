#pragma once
// A world stepped one physics tick per frame, and helpers that build bodies in code.
#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

class PhysicsTest : public ::testing::Test {
protected:
    void TearDown() override { Physics::ResetLayerCollisionMatrix(); }

    static constexpr float dt = 0.02f;
    /// `steps` engine frames of exactly one physics step each.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) world.Frame(dt);
    }
    Node* Box(Vec3 position, Vec3 size = Vec3(1.0f), bool body = true) {
        Node* n = world.CreateNode("Box");
        n->SetPosition(position);
        n->AddComponent<BoxCollider>()->SetSize(size);
        if (body) n->AddComponent<Rigidbody>();
        return n;
    }
    Node* Ground(int layer = 0) {
        Node* n = Box(Vec3(0, -0.5f, 0), Vec3(40, 1, 40), false);
        n->SetName("Ground");
        n->SetLayer(layer);
        return n;
    }
    static Rigidbody* Body(Node* n) { return n->GetComponent<Rigidbody>(); }

    World world;
};
