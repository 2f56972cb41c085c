// The moving hole: the ground is cut again wherever the hole goes, so a body resting over its new
// place drops through while one beside it stays, and the hole never leaves [min, max].
#include <gtest/gtest.h>

#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/outline_2d.h"
#include "game/levelscripts/puzzle_moving_hole.h"
#include "tests/game/enemies/enemy_test_world.h"

namespace {
class MovingHole : public EnemyTestWorld {
protected:
    void SetUp() override {
        EnemyTestWorld::SetUp();
        Node* groundNode = world->CreateNode("Ground");
        groundNode->SetActive(false);
        groundNode->AddComponent<MeshFilter>();
        ground = groundNode->AddComponent<Outline2D>();
        ground->outerPath = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
        groundNode->AddComponent<MeshCollider>();
        groundNode->SetActive(true);

        holeNode = world->CreateNode("Hole");
        holeNode->SetActive(false);
        holeNode->SetLocalScale(Vec3(2, 1, 2));  // radius 2 x 0.5
        hole = holeNode->AddComponent<OnChangePosition>();
        hole->ground = ground;
        hole->min = -3;
        hole->max = 3;
    }
    Rigidbody* Crate(Vec3 position) {
        Node* n = world->CreateNode("Crate");
        n->SetPosition(position);
        n->AddComponent<BoxCollider>()->SetSize(Vec3(0.5f));
        return n->AddComponent<Rigidbody>();
    }
    Outline2D* ground = nullptr;
    Node* holeNode = nullptr;
    OnChangePosition* hole = nullptr;
};
}  // namespace

TEST_F(MovingHole, WhatRestsOverTheHolesNewPlaceFallsThroughAndTheRestStays) {
    holeNode->SetActive(true);
    Rigidbody* over = Crate(Vec3(2.5f, 0.25f, 0));
    Rigidbody* beside = Crate(Vec3(-2.5f, 0.25f, 0));
    Steps(150);  // long enough to fall asleep on the whole ground
    EXPECT_NEAR(over->node()->Position().y, 0.25f, 0.05f);
    EXPECT_TRUE(over->IsSleeping());

    holeNode->SetPosition(Vec3(2.5f, 0, 0));
    Steps(40);
    EXPECT_LT(over->node()->Position().y, -1.5f) << "the crate over the hole stayed up";
    EXPECT_NEAR(beside->node()->Position().y, 0.25f, 0.05f);
    EXPECT_EQ(ground->Path(1).size(), hole->holeOutline.size());
    EXPECT_FLOAT_EQ(hole->Hole().position.x, 2.5f);
    EXPECT_FLOAT_EQ(hole->Hole().scale.x, 1.0f);
}

TEST_F(MovingHole, KeepsItsXWithinMinAndMaxAndStopsItsBody) {
    Rigidbody* body = holeNode->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity(Vec3(6, 0, 1));
    holeNode->SetActive(true);
    Steps(50);  // 6 units to the right in a second: past max
    EXPECT_FLOAT_EQ(holeNode->Position().x, hole->max);
    EXPECT_FLOAT_EQ(hole->Hole().position.x, hole->max);
    EXPECT_EQ(body->Velocity(), Vec3(0.0f));

    body->SetVelocity(Vec3(-20, 0, 0));
    Steps(50);
    EXPECT_FLOAT_EQ(holeNode->Position().x, hole->min);
}
