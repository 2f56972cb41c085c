#pragma once
// A game world for player and hand tests: the real assets, every component registered, and a
// Main built in code (never started) that holds the input catcher and an effect pool. Frames are
// one physics step long unless a test says otherwise.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/desktop/haptics_stand_in.h"
#include "engine/platform/display.h"
#include "engine/platform/engine_state.h"
#include "engine/render/camera.h"
#include "engine/ui/pointer_event_data.h"
#include "game/flow/effect_manager.h"
#include "game/flow/level.h"
#include "game/flow/main.h"
#include "game/player/hand.h"
#include "game/player/input_manager.h"
#include "game/player/player.h"
#include "game/player/rigidbody_event.h"
#include "game/progress/ab_tests.h"
#include "game/register_game_components.h"
#include "tests/services/log_capture.h"

class PlayerTest : public ::testing::Test {
protected:
    static constexpr double kStep = 0.02;

    void SetUp() override {
        Resources::SetRoot(FLING_ASSET_DIR);
        Resources::AddRoot(FLING_TEST_ASSET_DIR);
        Resources::Clear();
        RegisterAllAssetLoaders();
        RegisterAllComponents(ComponentRegistry::Get());
        Log::SetEditor(false);
        Random::InitState(3);
        HapticsStandIn::ResetRecord();
        Display::Pose(540, 960, 0);
        world = std::make_unique<World>();
        Node* root = world->CreateNode("Main");
        main = root->AddComponent<Main>();
        main->SetEnabled(false);  // only the records and references; the loop never starts
        input = world->CreateNode("Input", root)->AddComponent<InputManager>();
        main->input = input;
        effect = world->CreateNode("Effects", root)->AddComponent<EffectManager>();
        main->effect = effect;
        Main::instance = main;
        Main::user = std::make_unique<UserData>();
        Main::user->handName = "HandPunch";
        Main::game = std::make_unique<GameData>();
    }
    void TearDown() override {
        Main::instance = nullptr;
        Main::user.reset();
        Main::game.reset();
        world.reset();
        ResetEngineState();
        AbTests::PullbackSpeed = 0.2f;
        AbTests::CrosshairEnabled = true;
    }

    /// Instantiates and initialises a level, then runs its first frame (starts).
    Level* LoadLevel(const std::string& path = "Levels/Test_Crate") {
        Node* node = Instantiate(*world, path);
        level = node ? node->GetComponent<Level>() : nullptr;
        if (level) level->Init(*main);
        Frame();
        return level;
    }
    void Frame(double dt = kStep) { world->Frame(dt); }
    void Frames(int n, double dt = kStep) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    Player* player() const { return level->player.Get(); }
    Hand* hand() const { return level->player->hand.Get(); }
    Node* Find(const std::string& path) const { return level->node()->Find(path); }

    /// What the UI event system hands the input catcher for a pointer at screen pixel `screen`
    /// (origin bottom-left, like camera screen points).
    static PointerEventData At(Vec2 screen) {
        PointerEventData data(nullptr);
        data.position = screen;
        return data;
    }
    void Press(Vec2 screen) {
        PointerEventData data = At(screen);
        input->OnPointerDown(data);
    }
    void Move(Vec2 screen) {
        PointerEventData data = At(screen);
        input->OnPointerMove(data);
    }
    void Release() {
        PointerEventData data(nullptr);
        input->OnPointerUp(data);
    }
    static Vec2 ScreenOf(Vec3 worldPoint) { return Vec2(Camera::Main()->WorldToScreenPoint(worldPoint)); }

    /// A contact of the hand's body with `other` at `point`, as physics would report it.
    void Touch(Node* other, Vec3 point) {
        Collision c;
        c.rigidbody = other->GetComponentInParent<Rigidbody>();
        c.node = c.rigidbody ? c.rigidbody->node() : other;
        c.contacts.push_back(ContactPoint{point, Vec3(0, 0, -1), 0, nullptr, nullptr});
        hand()->GetRigidbody()->node()->GetComponent<RigidbodyEvent>()->onCollisionEnter(c);
    }

    LogCapture log;
    std::unique_ptr<World> world;
    Main* main = nullptr;
    InputManager* input = nullptr;
    EffectManager* effect = nullptr;
    Level* level = nullptr;
};
