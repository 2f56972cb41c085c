// Effect scripts and waves: the swelling body's one-time event, the dragon's pulses, the fishing
// line, the sniper's zoom and its restore, and waiting enemies released one a frame as the living
// ones fall.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/camera/follow_zoom.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/levelscripts/effect_aim_views.h"
#include "game/levelscripts/effect_blend_shapes.h"
#include "game/levelscripts/effect_fishing.h"
#include "game/levelscripts/spawner_wipeout.h"
#include "game/player/input_manager.h"
#include "tests/game/enemies/enemy_test_world.h"

namespace {
// Runs visual effects and the enemy wave handler in a small world and checks blend weights,
// transforms, lens and active flags after counted steps. Meshes, cameras and waves are put
// together in code. Where a component must find its links at start-up, its node is switched off,
// filled in and only then switched on. Only the sniper test uses input: it writes the pointer
// state by hand and lets a step pass before it looks at the result.
class Effects : public EnemyTestWorld {
protected:
    // Main::instance is static and outlives the test. It is cleared before the base class tears
    // down, so that it never points at a main that is gone.
    void TearDown() override {
        Main::instance = nullptr;
        EnemyTestWorld::TearDown();
    }
    // Links the input to main before main is published through Main::instance, so code that goes
    // through the instance finds both.
    InputManager* Input() {
        auto* input = world->CreateNode("Input")->AddComponent<InputManager>();
        main->input = input;
        Main::instance = main;
        return input;
    }
};

TEST_F(Effects, FatSwellsToFullOnceAndRaisesItsEventTheFirstTimeOnly) {
    Node* body = world->CreateNode("Body");
    // The clone takes the added shape, so the built-in sphere stays as it is for other users.
    auto mesh = Mesh::Primitive(PrimitiveType::Sphere)->Clone();
    mesh->blendShapes.push_back({"Bulge", std::vector<Vec3>(mesh->positions.size(), Vec3(0, 0.1f, 0)), {}});
    body->AddComponent<MeshFilter>()->SetMesh(mesh);
    auto* renderer = body->AddComponent<MeshRenderer>();
    auto* fat = body->AddComponent<Fat>();
    fat->blendSpeed = 30;
    int completions = 0;
    fat->onCompleteFat.AddListener([&] { ++completions; });
    // Three calls at 30 stop at 90. The fourth would give 120, is held at 100 and raises the
    // event; the fifth changes nothing.
    for (float expected : {30.0f, 60.0f, 90.0f}) {
        fat->AddBlend();
        EXPECT_EQ(renderer->GetBlendShapeWeight(0), expected);
    }
    EXPECT_EQ(completions, 0);
    fat->AddBlend();
    fat->AddBlend();
    EXPECT_EQ(renderer->GetBlendShapeWeight(0), 100) << "full stays full";
    EXPECT_EQ(completions, 1);
    fat->ResetBlend();
    EXPECT_EQ(renderer->GetBlendShapeWeight(0), 0);
    // Four calls fill the body again after the reset, yet the count stays at one: a reset clears
    // the weight, not the memory of the event.
    for (int i = 0; i < 4; ++i) fat->AddBlend();
    EXPECT_EQ(completions, 1);
}

TEST_F(Effects, DragonPulsesEveryShapeBetweenNothingAndFull) {
    Node* body = world->CreateNode("Dragon");
    auto mesh = Mesh::Primitive(PrimitiveType::Sphere)->Clone();
    for (const char* name : {"Bulge", "Squash"})
        mesh->blendShapes.push_back({name, std::vector<Vec3>(mesh->positions.size(), Vec3(0.1f)), {}});
    body->AddComponent<MeshFilter>()->SetMesh(mesh);
    auto* renderer = body->AddComponent<MeshRenderer>();
    body->AddComponent<Dragon>();
    // Starting at the opposite ends lets the first sample replace both values. Each shape has its
    // own pair, so one that stands still cannot hide behind the other.
    float lo[2] = {100, 100}, hi[2] = {0, 0};
    for (int frame = 0; frame < 60; ++frame) {  // 1.2 s: two pulses of the slowest pace
        Steps(1);
        for (size_t i = 0; i < 2; ++i) {
            lo[i] = std::min(lo[i], renderer->GetBlendShapeWeight(i));
            hi[i] = std::max(hi[i], renderer->GetBlendShapeWeight(i));
        }
    }
    for (size_t i = 0; i < 2; ++i) {
        // The limits stay short of 0 and 100 because a sample every 0.02 s can miss the exact
        // turning points.
        EXPECT_LT(lo[i], 10) << "shape " << i;
        EXPECT_GT(hi[i], 90) << "shape " << i;
    }
}

TEST_F(Effects, FishingLineRunsFromItsStartToItsEnd) {
    Node* start = world->CreateNode("Tip");
    start->SetPosition(Vec3(0, 3, 0));
    Node* end = world->CreateNode("Bobber");
    end->SetPosition(Vec3(4, 0, 0));
    Node* line = world->CreateNode("Line");
    auto* fishing = line->AddComponent<Fishing>();
    fishing->startPoint = start;
    fishing->endPoint = end;
    // The ends are 5 apart (3 down, 4 across), so the cylinder, 2 long, must be centred at (2,
    // 1.5, 0) and stretched 2.5 times along Y.
    Steps(1);
    // The built-in cylinder runs from -1 to 1 along its Y axis.
    const Mat4 m = line->LocalToWorld();
    EXPECT_NEAR(Math::Distance(Vec3(m * Vec4(0, -1, 0, 1)), start->Position()), 0, 1e-4f);
    EXPECT_NEAR(Math::Distance(Vec3(m * Vec4(0, 1, 0, 1)), end->Position()), 0, 1e-4f);
    // The first column of the matrix is the X axis, and its length is the scale across the line.
    EXPECT_NEAR(Math::Length(Vec3(m[0])), fishing->lineWidth, 1e-5f);
}

TEST_F(Effects, SniperZoomsWhilePressedAndPinsTheLensAgainOnRelease) {
    InputManager* input = Input();
    Node* vcam = world->CreateNode("VirtualCamera");
    auto* zoom = vcam->AddComponent<FollowZoom>();
    zoom->minFOV = zoom->maxFOV = 50;
    Node* dummy = world->CreateNode("Dummy");
    dummy->SetPosition(Vec3(1, 2, 3));
    Node* target = world->CreateNode("Target");
    target->SetPosition(Vec3(0, 5, 40));
    Node* scope = world->CreateNode("Scope");
    // Off while its links are set, so the script starts with the lens at 50 and the dummy at (1,
    // 2, 3), the values a release has to restore.
    scope->SetActive(false);
    auto* sniper = scope->AddComponent<Sniper>();
    sniper->dummy = dummy;
    sniper->target = target;
    sniper->followZoom = zoom;
    scope->SetActive(true);
    Steps(1);

    for (float zoomScale : {10.0f, 25.0f}) {
        input->pointerDown = true;
        Steps(1);
        EXPECT_EQ(zoom->minFOV, zoomScale);
        EXPECT_EQ(dummy->Position(), target->Position());
        sniper->SetZoom(5);  // ignored while pressed
        input->pointerDown = false;
        Steps(1);
        EXPECT_EQ(zoom->minFOV, 50) << "back to the widest lens it started with";
        EXPECT_EQ(dummy->Position(), Vec3(1, 2, 3));
        // Set while released, so it counts for the next press: the first pass zooms to the initial
        // 10, the second to 25.
        sniper->SetZoom(25);
    }
}

TEST_F(Effects, WaitingEnemiesComeInOneAFrameOnceTheLivingAreFewEnough) {
    AddGround();
    Enemy* living[3] = {SpawnEnemy({-2, 0, 5}, "A"), SpawnEnemy({0, 0, 5}, "B"), SpawnEnemy({2, 0, 5}, "C")};
    Enemy* late = SpawnEnemy({-1, 0, 8}, "Late");
    Enemy* soon = SpawnEnemy({1, 0, 8}, "Soon");
    Enemy* last = SpawnEnemy({0, 0, 9}, "Last");
    StartLevel();
    Node* handlerNode = world->CreateNode("Waves", level->node());
    handlerNode->SetActive(false);
    auto* handler = handlerNode->AddComponent<EnemyWipeoutActiveHandler>();
    handler->enemy_parent = enemies;
    // Each entry holds the node, the number of living enemies at which its turn comes, and a delay
    // in seconds.
    handler->waitingEnemies = {{late->node(), 1, 0.1f}, {soon->node(), 1, 0}, {last->node(), 0, 0}};
    handlerNode->SetActive(true);
    Steps(1);
    for (Enemy* waiting : {late, soon, last}) EXPECT_FALSE(waiting->node()->ActiveSelf());
    // Only A, B and C count; enemies still waiting must not, or the count would never fall to an
    // entry's limit.
    EXPECT_EQ(handler->LivingCount(), 3);

    living[0]->killed = true;
    Steps(3);
    EXPECT_FALSE(late->node()->ActiveSelf()) << "two living: nobody's turn yet";
    living[1]->killed = true;
    Steps(1);  // "Late" is taken first and waits its delay
    EXPECT_FALSE(late->node()->ActiveSelf());
    EXPECT_FALSE(soon->node()->ActiveSelf()) << "one entry a frame";
    Steps(1);
    EXPECT_TRUE(soon->node()->ActiveSelf());
    EXPECT_FALSE(late->node()->ActiveSelf());
    Steps(5);
    EXPECT_TRUE(late->node()->ActiveSelf()) << "after its 0.1 s";
    // C, Soon and Late: an enemy counts as living once it has come in, which is what holds Last
    // back at its limit of 0.
    EXPECT_EQ(handler->LivingCount(), 3);
    Steps(2);
    EXPECT_FALSE(last->node()->ActiveSelf()) << "waits for the last living one";
    for (Enemy* e : {living[2], late, soon}) e->killed = true;
    Steps(1);
    EXPECT_TRUE(last->node()->ActiveSelf());
}
}  // namespace
