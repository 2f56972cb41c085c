/*
 * Builds a fresh scene for each enemy test and afterwards undoes global state it has set. SetUp
 * leaves the level uninitialised, so a test first places its enemies, then calls StartLevel, then
 * advances the clock with Steps. Outcomes are read back from the kill counter and from the effect
 * pool's children, which are counted by name. BareEnemy replaces the loaded template where a test
 * needs bodies at exact positions.
 */
#pragma once
// A level for enemy tests on the real assets: a main camera, a Main (never started) holding the
// effect pool, a Level with its EnemyParent, the project's layer table and a fixed 0.02 s frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/engine_state.h"
#include "engine/render/camera.h"
#include "engine/render/skinned_renderer.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_parent.h"
#include "game/enemies/physics_layers.h"
#include "game/flow/effect_manager.h"
#include "game/flow/level.h"
#include "game/flow/main.h"
#include "game/progress/ab_tests.h"
#include "game/register_game_components.h"
#include "tests/services/log_capture.h"

class EnemyTestWorld : public ::testing::Test {
protected:
    static constexpr double kStep = 0.02;

    void SetUp() override {
        Resources::SetRoot(FLING_ASSET_DIR);
        Resources::Clear();
        RegisterAllAssetLoaders();
        RegisterAllComponents(ComponentRegistry::Get());
        // A fixed seed makes whatever is drawn from Random repeat from run to run.
        Random::InitState(7);
        AbTests::NormalEnemyInteraction = "v036_update_type1";
        AbTests::Color = ColorTest::Original;
        world = std::make_unique<World>();
        SetUpPhysicsLayers();

        Node* cameraNode = world->CreateNode("MainCamera");
        cameraNode->SetTag("MainCamera");
        cameraNode->SetPosition(Vec3(0, 2, -8));
        cameraNode->AddComponent<Camera>();

        // Main only lends the level its effect pool; its start-up never runs.
        Node* mainNode = world->CreateNode("Main");
        // Switched off before Main is added, so the component never sits on an active node.
        mainNode->SetActive(false);
        main = mainNode->AddComponent<Main>();
        Node* effectsNode = world->CreateNode("EffectManager");
        effects = effectsNode->AddComponent<EffectManager>();
        // Each name becomes a path such as "Effects/HitEffect_A". The list is filled before Init
        // is called on the manager.
        for (const char* name : {"HitEffect_A", "HitEffect_Ground_Big", "JustCameraShake"}) {
            effects->prefabs.emplace_back();
            effects->prefabs.back().Load(std::string("Effects/") + name);
        }
        effects->Init();
        main->effect = effects;

        Node* levelNode = world->CreateNode("Level");
        level = levelNode->AddComponent<Level>();
        enemies = world->CreateNode("Enemies", levelNode)->AddComponent<EnemyParent>();
        level->enemyParent = enemies;
        // The callback captures the fixture. The level belongs to the world, which TearDown
        // destroys while the fixture still exists, so the callback cannot outlive the counter.
        level->OnIncrementKillCount.Add([this] { ++kills; });
    }
    void TearDown() override {
        // The world goes first, while the layer matrix and engine state it ran with are still in
        // place.
        world.reset();
        Physics::ResetLayerCollisionMatrix();
        ResetEngineState();
        // This setting is static and outlives the world, so it is cleared to keep it from reaching
        // the next test.
        AbTests::NormalEnemyInteraction.clear();
    }

    /// The real enemy template, standing at `position` under the level's EnemyParent.
    Enemy* SpawnEnemy(Vec3 position, const std::string& name = "Enemy") {
        Node* node = Instantiate(*world, "Prefabs/Enemy", enemies->node());
        EXPECT_NE(node, nullptr);
        node->SetName(name);
        node->SetPosition(position);
        return node->GetComponent<Enemy>();
    }
    void AddGround() {
        Node* ground = world->CreateNode("Ground");
        // The box is 1 high and centred at -0.5, which puts its top face at y = 0.
        ground->SetPosition(Vec3(0, -0.5f, 0));
        ground->AddComponent<BoxCollider>()->SetSize(Vec3(40, 1, 40));
    }
    /// Level::Init, which initialises every enemy placed so far.
    void StartLevel() { level->Init(*main); }
    // Each step hands the world 0.02 s, so Steps(15) covers 0.3 s before any time scale.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world->Frame(kStep);
    }
    // Looks at direct children of the pool's node only; each match adds 1 through the bool.
    int ActiveEffects(const std::string& name) const {
        int n = 0;
        for (const auto& child : effects->node()->Children())
            n += child->Name() == name && child->ActiveSelf();
        return n;
    }
    // Counts switched-off instances too, so the difference from ActiveEffects is the number lying
    // idle.
    int Effects(const std::string& name) const {
        int n = 0;
        for (const auto& child : effects->node()->Children()) n += child->Name() == name;
        return n;
    }

    LogCapture log;
    // Owns the nodes and components; the raw pointers below are borrowed and dangle once TearDown
    // resets it.
    std::unique_ptr<World> world;
    Main* main = nullptr;
    EffectManager* effects = nullptr;
    Level* level = nullptr;
    EnemyParent* enemies = nullptr;
    int kills = 0;
};

/// A bare enemy built in code: a root capsule and free (unjointed) ragdoll spheres of 1 kg at
/// chosen positions, so that each push can be read off its own body.
struct BareEnemy {
    Enemy* enemy = nullptr;
    // In the order of the positions passed in: parts[i] was placed at partPositions[i].
    std::vector<Rigidbody*> parts;

    BareEnemy(World& world, Node* parent, const std::vector<Vec3>& partPositions) {
        Node* root = world.CreateNode("BareEnemy", parent);
        Rigidbody* rootBody = root->AddComponent<Rigidbody>();
        rootBody->SetConstraints(RigidbodyConstraints::FreezeRotation);
        CapsuleCollider* capsule = root->AddComponent<CapsuleCollider>();
        capsule->SetCenter(Vec3(0, 0.9f, 0));
        capsule->SetHeight(1.8f);
        capsule->SetRadius(0.3f);
        Node* voice = world.CreateNode("Voice", root);
        AudioSource* source = voice->AddComponent<AudioSource>();
        source->playOnAwake = false;
        enemy = root->AddComponent<Enemy>();
        // No template wires these references here, so they are set by hand.
        enemy->collider = capsule;
        enemy->rigidBody = rootBody;
        enemy->deadAudioSource = source;
        // Only the first sample is 0.1; the language fills the other 479 with zero.
        const float samples[480] = {0.1f};
        enemy->deadSEs.emplace_back(AudioClip::Create(samples, 1, AudioClip::kSampleRate));
        for (size_t i = 0; i < partPositions.size(); ++i) {
            Node* part = world.CreateNode("Part" + std::to_string(i), root);
            part->SetPosition(partPositions[i]);
            Rigidbody* body = part->AddComponent<Rigidbody>();
            body->SetUseGravity(false);
            // Together with gravity being off, this holds a part at its chosen position until the
            // constraints are lifted.
            body->SetConstraints(RigidbodyConstraints::FreezeAll);
            SphereCollider* sphere = part->AddComponent<SphereCollider>();
            sphere->SetRadius(0.05f);
            // Both lists grow in step, so one index names the same part in each of them and in
            // `parts`.
            enemy->ragdollParts.emplace_back(sphere);
            enemy->ragdollRigidbodies.emplace_back(body);
            parts.push_back(body);
        }
    }
};
