// The moving hole cuts the ground again on every physics step it moves: the triangulation alone,
// and a whole step (outline, mesh, Bullet triangle shape, the step itself) with crates resting on it.
#include <benchmark/benchmark.h>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/math/polygon_triangulation.h"
#include "engine/math/shape_2d.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/outline_2d.h"
#include "game/levelscripts/puzzle_moving_hole.h"

namespace {
// Times the work caused by a hole sliding through a 16 x 34 rectangle of ground. One benchmark
// calls the triangulator directly with a circular hole of 32 or 128 corners; the other runs whole
// world frames with the hole either moved or left alone, so the gap between its two results is the
// price of moving it.
const std::vector<Vec2> kGround{{-8, -7}, {8, -7}, {8, 27}, {-8, 27}};

void BM_TriangulateGroundWithHole(benchmark::State& state) {
    Shape2D hole{Shape2D::Circle(1.2f, static_cast<int>(state.range(0))), Vec2(0, 9), Vec2(1)};
    for (auto _ : state) {
        // Sweeps x from -5 to just past 5 in steps of 0.05, then jumps back. With radius 1.2 the
        // circle stays inside the ground's sides at -8 and 8.
        hole.position.x = hole.position.x > 5 ? -5 : hole.position.x + 0.05f;
        benchmark::DoNotOptimize(Polygon2D::Triangulate(kGround, {hole.Outline()}));
    }
    state.SetLabel(std::to_string(state.range(0)) + " hole corners");
}
BENCHMARK(BM_TriangulateGroundWithHole)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);

void BM_StepWithTheHoleMoving(benchmark::State& state) {
    World world;
    Node* groundNode = world.CreateNode("Ground");
    // Inactive until the path is set, so the components come on together with their data in place.
    groundNode->SetActive(false);
    groundNode->AddComponent<MeshFilter>();
    Outline2D* ground = groundNode->AddComponent<Outline2D>();
    ground->outerPath = kGround;
    groundNode->AddComponent<MeshCollider>();
    groundNode->SetActive(true);
    for (int i = 0; i < 20; ++i) {
        Node* crate = world.CreateNode("Crate");
        // A row from x = -6 to 5.4; boxes of 0.5 spaced 0.6 apart leave gaps of 0.1, and y = 0.25
        // puts their undersides at 0.
        crate->SetPosition(Vec3(-6.0f + 0.6f * static_cast<float>(i), 0.25f, 12));
        crate->AddComponent<BoxCollider>()->SetSize(Vec3(0.5f));
        crate->AddComponent<Rigidbody>();
    }
    Node* holeNode = world.CreateNode("Hole");
    holeNode->SetActive(false);
    holeNode->SetPosition(Vec3(-5, 0, 9));
    holeNode->SetLocalScale(Vec3(2.4f, 1, 2.4f));
    auto* hole = holeNode->AddComponent<OnChangePosition>();
    hole->ground = ground;
    hole->min = -5;
    hole->max = 5;
    holeNode->SetActive(true);
    for (int i = 0; i < 100; ++i) world.Frame(0.02);  // the crates settle
    float x = -5;
    const bool moving = state.range(0) != 0;
    for (auto _ : state) {
        // x advances in both variants; only the moving one passes it to the node.
        x = x > 5 ? -5 : x + 0.05f;
        if (moving) holeNode->SetPosition(Vec3(x, 0, 9));
        world.Frame(0.02);
    }
    state.SetLabel(moving ? "the hole moves every step" : "the hole stays (the step alone)");
}
BENCHMARK(BM_StepWithTheHoleMoving)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
