// The shipped main scene: its music and its UI input.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/platform/pointer_input.h"
#include "foundation/sound/sound_manager.h"
#include "game/flow/main.h"
#include "game/register_game_components.h"
#include "tests/services/core/log_capture.h"
#include "tests/services/core/temp_data_dir.h"

class MainScene : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoot(FLING_ASSET_DIR);
        Resources::Clear();
        RegisterAllAssetLoaders();
        RegisterAllComponents(ComponentRegistry::Get());
        Main::levelTableOverride = "Standard";
        PointerInput::Clear();
        Random::InitState(5);
        world = std::make_unique<World>();
        world->System<AudioSystem>().Start(AudioOutput::Null);
        scene = Instantiate(*world, "Scenes/Main");
        ASSERT_NE(scene, nullptr);
        Frames(1);
    }
    void TearDown() override {
        world.reset();
        Main::levelTableOverride.clear();
        Physics::ResetLayerCollisionMatrix();
        PointerInput::Clear();
        Resources::Clear();
        Time::SetTimeScale(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Frame(1.0 / 60.0);
    }
    /// Audio sources playing a looping clip outside the sound manager's channels.
    int LoopingSourcesOutsideTheSoundManager() const {
        int count = 0;
        for (AudioSource* source : world->FindObjectsOfType<AudioSource>()) {
            if (source->node()->GetComponentInParent<Zenlo::SoundManager>()) continue;
            if (source->IsPlaying() && source->loop) ++count;
        }
        return count;
    }

    TempDataDir data;
    LogCapture log;
    std::unique_ptr<World> world;
    Node* scene = nullptr;
};

TEST_F(MainScene, MusicPlaysThroughTheSoundManagerAndStopsWithEverySound) {
    Frames(30);
    Zenlo::SoundManager* sounds = Zenlo::SoundManager::Instance();
    ASSERT_NE(sounds, nullptr);
    EXPECT_TRUE(sounds->BgmPlaying());
    EXPECT_EQ(sounds->BgmName(), "Sounds/Bgm");
    EXPECT_EQ(LoopingSourcesOutsideTheSoundManager(), 0);

    sounds->StopAll(false);  // as before an interstitial
    Frames(60);
    EXPECT_FALSE(sounds->BgmPlaying());
    EXPECT_EQ(LoopingSourcesOutsideTheSoundManager(), 0);
}
