// The shipped main scene: its music and its UI input.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/platform/pointer_input.h"
#include "foundation/sound/sound_manager.h"
#include "game/flow/main.h"
#include "game/register_game_components.h"
#include "services/hypercasual/ad_service.h"
#include "services/hypercasual/system_service.h"
#include "tests/services/log_capture.h"
#include "tests/services/temp_data_dir.h"

// Loads the real main scene into a world with silent audio output and steps it at 60 frames per
// second. SetUp and TearDown also handle the state shared by the process: the asset root and
// cache, pointer input, table override, collision matrix and time scale.
class MainScene : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoot(FLING_ASSET_DIR);
        Resources::Clear();
        // Loaders and components have to be registered before Instantiate, which needs them to
        // build the scene from its asset.
        RegisterAllAssetLoaders();
        RegisterAllComponents(ComponentRegistry::Get());
        // Fixes the level table, so that the levels played do not depend on a drawn group. The
        // last line of this method then runs one frame to let the scene start.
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
        // The world goes first, so its components are destroyed before the resources and settings
        // they used are cleared.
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
            // Sources below the sound manager are its own channels and are allowed to loop.
            // Anything else that loops would be music playing past it, which stopping the manager
            // would not silence.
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

TEST_F(MainScene, MusicPlaysThroughTheSoundManagerSilentWhileAnAdvertShows) {
    Frames(30);
    Zenlo::SoundManager* sounds = Zenlo::SoundManager::Instance();
    ASSERT_NE(sounds, nullptr);
    EXPECT_TRUE(sounds->BgmPlaying());
    EXPECT_EQ(sounds->BgmName(), "Sounds/Bgm");
    EXPECT_EQ(LoopingSourcesOutsideTheSoundManager(), 0);

    Main* main = scene->GetComponent<Main>();
    ASSERT_NE(main, nullptr);
    Zenlo::HyperCasual::SystemService& service = *main->systemService;
    // The advert gets up to 600 frames, ten seconds, to load. The limit keeps a failed load from
    // hanging the test.
    for (int i = 0; i < 600 && !service.InterstitialReady(); ++i) Frames(1);
    ASSERT_TRUE(service.InterstitialReady());
    // Puts the timer above the 30 passed in the next call, so the test need not play until an
    // advert is due.
    service.interstitialTimer = 40;
    RoutineHandle show = service.StartRoutine(service.CoTryShowInterstitial(30, std::nullopt));
    Frames(60);
    ASSERT_TRUE(service.adService->Playing());
    EXPECT_FALSE(sounds->BgmPlaying()) << "every sound stops for the advert";
    EXPECT_EQ(LoopingSourcesOutsideTheSoundManager(), 0);

    // Waits at most 3600 frames, one minute, for the routine to end. The music is checked two
    // frames later, which gives it time to start again.
    for (int i = 0; i < 3600 && world->Routines().IsRunning(show); ++i) Frames(1);
    ASSERT_FALSE(world->Routines().IsRunning(show)) << "the advert closes";
    Frames(2);
    EXPECT_TRUE(sounds->BgmPlaying()) << "the music is back after the advert";
}
