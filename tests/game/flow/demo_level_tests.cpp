#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/engine_state.h"
#include "engine/platform/pointer_input.h"
#include "engine/render/camera.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_parent.h"
#include "game/flow/demo_level.h"
#include "game/flow/level.h"
#include "game/flow/main.h"
#include "game/player/input_manager.h"
#include "game/register_game_components.h"
#include "tests/services/log_capture.h"

namespace {
constexpr double kFrame = 1.0 / 60.0;
using Sample = DemoLevel::InputData;
}  // namespace

/// A level with a demo, an enemy container and a main camera, and the game's input state; the test
/// steps the demo by hand after each frame and reads what it wrote into the input.
class DemoLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEditor(false);
        RegisterAllComponents(ComponentRegistry::Get());  // clones of live nodes go through the registry
        world = std::make_unique<World>();
        Node* mainNode = world->CreateNode("Main");
        Main* main = mainNode->AddComponent<Main>();
        Main::instance = main;
        input = world->CreateNode("Input", mainNode)->AddComponent<InputManager>();
        main->input = input;
        Node* cameraNode = world->CreateNode("Camera");
        cameraNode->SetTag("MainCamera");
        cameraNode->SetPosition(Vec3(0, 1, -10));
        cameraNode->AddComponent<Camera>();
        Node* levelNode = world->CreateNode("Level");
        level = levelNode->AddComponent<Level>();
        level->enemyParent = world->CreateNode("EnemyParent", levelNode)->AddComponent<EnemyParent>();
        demo = levelNode->AddComponent<DemoLevel>();
        demo->level = level;
    }
    void TearDown() override {
        world.reset();
        ResetEngineState();
        PointerInput::Clear();
    }
    Enemy* AddEnemyPrefab(const char* name) {
        Node* node = world->CreateNode(name, level->enemyParent->node());
        Enemy* enemy = node->AddComponent<Enemy>();
        enemy->isFreePose = true;
        demo->enemyPrefabs.emplace_back(enemy);
        return enemy;
    }

    struct Step {
        bool down = false, up = false, held = false;
    };
    /// One frame, then one demo step; what the demo wrote into the input.
    Step Next(double dt = kFrame) {
        world->Frame(dt);
        input->justPointerDown = input->justPointerUp = false;
        demo->ManualUpdate();
        return {input->justPointerDown, input->justPointerUp, input->pointerDown};
    }
    /// Frames (1-based) at which a press or a release edge arrived, as "D3" / "U4".
    std::vector<std::string> Edges(int frames) {
        std::vector<std::string> edges;
        for (int f = 1; f <= frames; ++f) {
            Step s = Next();
            if (s.down) edges.push_back("D" + std::to_string(f));
            if (s.up) edges.push_back("U" + std::to_string(f));
        }
        return edges;
    }
    size_t LiveEnemies() const {
        size_t n = 0;
        for (Enemy* e : world->FindObjectsOfType<Enemy>())
            if (!e->node()->IsDestroying()) ++n;
        return n;
    }

    LogCapture log;
    std::unique_ptr<World> world;
    InputManager* input = nullptr;
    Level* level = nullptr;
    DemoLevel* demo = nullptr;
};

TEST_F(DemoLevelTest, ASparseTrackDeliversEveryPressAndReleaseOnePerFrame) {
    // Half a second between samples: thirty frames each, yet every edge comes, each in its own frame.
    demo->inputs = {{0.0f, {}, false}, {0.5f, {}, true},  {1.0f, {}, false},
                    {1.5f, {}, true},  {2.0f, {}, false}, {3.01f, {}, false}};
    demo->Init();
    const std::vector<std::string> expected = {"D1", "U2", "D3", "U4"};
    EXPECT_EQ(Edges(170), expected) << "no edge repeats while the track waits for its end";
    // The clock reaches the last sample after 3.01 s (frame 181): the next pass starts with the same edges.
    const std::vector<std::string> nextPass = {"D11", "U12", "D13", "U14"};
    EXPECT_EQ(Edges(20), nextPass);
}

TEST_F(DemoLevelTest, ATrackThatStartsPressedPressesAtTheStartOfEveryPass) {
    demo->inputs = {{0.0f, {}, true}, {0.1f, {}, false}, {0.21f, {}, false}};
    demo->Init();
    const std::vector<std::string> expected = {"D1", "U2", "D13", "U14", "D25", "U26"};
    EXPECT_EQ(Edges(30), expected);
}

TEST_F(DemoLevelTest, HandTimeScaleAndTimeScaleSetThePace) {
    struct Case {
        float handTimeScale, timeScale;
        int pressFrame;
    };
    // One sample per frame for one second (half a frame off the frame clock), pressed from 0.5 s on. The
    // track never plays slower than one sample per frame; a faster clock skips ahead. The scene's time scale
    // takes effect from the demo's first frame on.
    for (Case c : {Case{1, 1, 30}, Case{2, 1, 15}, Case{2, 0.5f, 29}}) {
        SetUp();
        for (int i = 0; i <= 60; ++i) demo->inputs.push_back({(i + 0.5f) / 60.0f, {}, i >= 30});
        demo->handTimeScale = c.handTimeScale;
        demo->timeScale = c.timeScale;
        demo->Init();
        std::vector<std::string> edges = Edges(40);
        ASSERT_FALSE(edges.empty());
        EXPECT_EQ(edges.front(), "D" + std::to_string(c.pressFrame)) << c.handTimeScale << " " << c.timeScale;
        EXPECT_EQ(Time::TimeScale(), c.timeScale);
    }
}

TEST_F(DemoLevelTest, TheAimFollowsTheTrackOnScreen) {
    demo->inputs = {{0.0f, {0, 1, 0}, true}, {1.0f, {2, 1, 0}, true}, {2.0f, {2, 1, 0}, false}};
    demo->Init();
    Next();
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    // One frame into the first segment: 1/60 of the way from (0, 1, 0) to (2, 1, 0).
    const Vec3 expected = camera->WorldToScreenPoint({2.0f / 60.0f, 1, 0});
    EXPECT_NEAR(input->pointerDownPos.x, expected.x, 0.05f);
    EXPECT_NEAR(input->pointerDownPos.y, expected.y, 0.05f);
    EXPECT_TRUE(input->pointerDown);
}

TEST_F(DemoLevelTest, EveryPassRespawnsTheEnemiesAndResetRemovesTheCurrentOnes) {
    demo->inputs = {{0.0f, {}, false}, {0.5f, {}, true}, {1.0f, {}, false}};
    Enemy* prefab = AddEnemyPrefab("Grunt");
    demo->Init();
    EXPECT_FALSE(prefab->node()->ActiveSelf()) << "the template is switched off";
    Next();
    ASSERT_EQ(demo->enemies.size(), 1u);
    Ref<Enemy> first = demo->enemies[0];
    EXPECT_TRUE(first->node()->ActiveSelf());
    EXPECT_TRUE(first->Initialized());
    EXPECT_EQ(first->node()->Parent(), level->enemyParent->node());

    demo->Reset();
    EXPECT_TRUE(demo->enemies.empty());
    EXPECT_TRUE(first->node()->IsDestroying()) << "removed before new ones are spawned";
    Next();
    ASSERT_EQ(demo->enemies.size(), 1u);
    EXPECT_NE(demo->enemies[0].Get(), first.Get());
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(LiveEnemies(), 1u) << "one spawned enemy beside the switched-off template";

    // Running off the end of the track is a restart as well: a new enemy replaces the last one.
    Ref<Enemy> second = demo->enemies[0];
    for (int i = 0; i < 70; ++i) Next();
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(LiveEnemies(), 1u);
}

TEST_F(DemoLevelTest, AShortTrackIsReportedAndNotPlayed) {
    demo->inputs = {{0.0f, {}, true}};
    demo->Init();
    EXPECT_FALSE(Next().down);
    EXPECT_EQ(log.Count(LogLevel::Error, "at least two samples"), 1);
}

TEST_F(DemoLevelTest, RecordsOnlyInTheEditorFromThePrimaryPress) {
    demo->inputs = {{0.0f, {}, false}, {1.0f, {}, false}};
    demo->record = true;
    demo->Init();
    EXPECT_FALSE(demo->record) << "outside the editor the demo always plays";

    Log::SetEditor(true);
    demo->record = true;
    Next();
    Next();
    EXPECT_TRUE(demo->inputs.empty()) << "the track is cleared, then waits for the first press";
    PointerInput::Push({PointerPhase::Down, 0, {100, 100}, 0});
    input->pointerDown = true;
    Next();
    Next();
    input->pointerDown = false;
    Next();
    ASSERT_EQ(demo->inputs.size(), 3u);
    EXPECT_FLOAT_EQ(demo->inputs[0].time, 0.0f);
    EXPECT_NEAR(demo->inputs[2].time, 2 * kFrame, 1e-5);
    EXPECT_TRUE(demo->inputs[1].pointerDown);
    EXPECT_FALSE(demo->inputs[2].pointerDown);
    EXPECT_EQ(demo->inputIndex, 2);

    // Switching recording off plays the new track from its start.
    demo->record = false;
    EXPECT_TRUE(Next().held);
    Log::SetEditor(false);
}
