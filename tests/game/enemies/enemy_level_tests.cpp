// The shipped main scene plays the first level of the standard table with a scripted finger: aim
// at the enemy, catch it, throw it; the kill completes the level and the progress is saved.
#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/layers.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/engine_state.h"
#include "engine/platform/pointer_input.h"
#include "engine/render/camera.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_parent.h"
#include "game/flow/level.h"
#include "game/flow/main.h"
#include "game/player/hand.h"
#include "game/player/player.h"
#include "game/progress/user_data.h"
#include "game/register_game_components.h"
#include "tests/services/log_capture.h"
#include "tests/services/temp_data_dir.h"

// Boots the main scene and plays it through pointer events, then checks the hand, the enemies and
// the saved progress. StartGame must come first in a test: it replaces the save, the random seed
// and the World, and sets the scene and Main pointers. After that Frame moves the whole game on by
// 1/60 s, and each wait is a loop of frames with an upper limit, so a stuck game fails and does
// not hang. Main swaps the level object after a win, so helpers ask for the current level and hand
// each time.
class EnemyLevel : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoot(FLING_ASSET_DIR);
        Resources::Clear();
        RegisterAllAssetLoaders();
        RegisterAllComponents(ComponentRegistry::Get());
        // This is static and outlives the test, so TearDown clears it again; otherwise later tests
        // in the same process would get this table too.
        Main::levelTableOverride = "Standard";
    }
    /// A fresh save and the shipped scene, through its first frame.
    void StartGame(uint64_t seed) {
        // The old world goes before its data directory, so nothing in it outlives the directory.
        // The explicit data.reset() matters as well: assignment alone would construct the new
        // directory while the old one still exists.
        world.reset();
        data.reset();
        data = std::make_unique<TempDataDir>();
        PointerInput::Clear();
        // Seeding comes before the world and the scene, so random draws made while they are built
        // repeat from run to run.
        Random::InitState(seed);
        world = std::make_unique<World>();
        world->System<AudioSystem>().Start(AudioOutput::Null);
        scene = Instantiate(*world, "Scenes/Main");
        ASSERT_NE(scene, nullptr);
        main = scene->GetComponentInChildren<Main>();
        ASSERT_NE(main, nullptr);
        Frame();
    }
    void TearDown() override {
        world.reset();
        data.reset();
        Main::levelTableOverride.clear();
        Physics::ResetLayerCollisionMatrix();
        PointerInput::Clear();
        ResetEngineState();
    }
    void Frame() { world->Frame(1.0 / 60.0); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    /// A press at `world point` held for some frames, then released.
    void Tap(Vec3 at, int holdFrames = 6) {
        const Camera* camera = Camera::Main();
        ASSERT_NE(camera, nullptr);
        const Vec3 s = camera->WorldToScreenPoint(at);
        // Screen points count y from the bottom, pointer events from the top. With a height of
        // 1000, a point at y = 700 is sent as 300.
        const Vec2 top{s.x, float(camera->PixelHeight()) - s.y};
        // Press and release share one position, computed before the press, so the gesture stays a
        // tap even if the camera moves meanwhile. Both are stamped with unscaled time, which a hit
        // stop does not slow down.
        PointerInput::Push({PointerPhase::Down, 0, top, Time::UnscaledSinceStart()});
        Frames(holdFrames);
        PointerInput::Push({PointerPhase::Up, 0, top, Time::UnscaledSinceStart()});
        Frame();
    }
    Level* CurrentLevel() const { return main->level.Get(); }
    /// The chest of the nearest living enemy the camera sees, as the bot chooses its target.
    bool NearestVisibleEnemy(Vec3& chest) const {
        Level* level = CurrentLevel();
        const Camera* camera = Camera::Main();
        if (!level || !camera) return false;
        const Vec3 eye = camera->node()->Position();
        // Doubles as the mark for "nothing found": if it is unchanged at the end the result is
        // false and `chest` has not been written.
        float best = 1e9f;
        for (const Ref<Enemy>& enemy : level->enemyParent->enemies) {
            if (!enemy || enemy->killed || enemy->isGrabbed || !enemy->node()->ActiveInHierarchy()) continue;
            const Vec3 at = enemy->_chest->Position();
            const Vec3 s = camera->WorldToScreenPoint(at);
            // A point behind the camera can still project to coordinates inside the screen, so
            // depth is tested along with the four edges.
            if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > camera->PixelWidth() || s.y > camera->PixelHeight())
                continue;
            RaycastHit hit;
            // Dead bodies (frozen in the air by a blue reaction, say) and debris do not hide a target:
            // the hand takes them along or pushes them aside.
            const unsigned mask = ~((1u << Layers::EnemyCollider) | (1u << Layers::Grabbed) |
                                    (1u << Layers::DeadRagDoll) | (1u << Layers::Fragment));
            // The ray runs 0.5 past the chest. The target is hidden only if the first thing hit
            // belongs to something else; hitting nothing counts as visible. The parts of living
            // enemies stay in the mask, so another enemy standing in front does block the view.
            if (Physics::Raycast(eye, Math::Normalized(at - eye), hit, Math::Distance(at, eye) + 0.5f, mask,
                                 QueryTriggerInteraction::Ignore) &&
                hit.node && hit.node->GetComponentInParent<Enemy>() != enemy.Get())
                continue;
            if (Math::Distance(at, eye) < best) {
                best = Math::Distance(at, eye);
                chest = at;
            }
        }
        return best < 1e9f;
    }
    /// Catches and throws the nearest visible enemy until the level is won or `budget` simulated
    /// seconds have passed. True when the level was won.
    bool PlayLevel(double budget) {
        Level* level = CurrentLevel();
        const double start = Time::SinceStart();
        auto over = [&] { return level->Completed() || Time::SinceStart() - start > budget; };
        while (!over()) {
            Vec3 chest;
            // With a busy hand or no target a frame must still pass, or neither the game nor the
            // time budget would advance.
            if (CurrentHand()->GetHandState() != HandState::EmptyHanded || !NearestVisibleEnemy(chest)) {
                Frame();
                continue;
            }
            Tap(chest);
            // Gives the flying hand up to 60 frames, one second, to reach its target.
            for (int i = 0; i < 60 && CurrentHand()->GetHandState() == HandState::Grab && !over(); ++i)
                Frame();
            // A miss goes back to choosing a target, since a second tap with an empty hand would
            // be another catch and not a throw.
            if (CurrentHand()->GetHandState() != HandState::Grabbed) continue;
            for (int i = 0; i < 60 && CurrentHand()->Punching() && !over(); ++i) Frame();
            const Camera* camera = Camera::Main();
            // Aims at a fixed spot of the view, halfway across and 60 % up. Tap projects the world
            // point back to the screen, so the depth of 10 does not affect where the finger lands.
            Tap(camera->ScreenToWorldPoint(
                    Vec3(camera->PixelWidth() * 0.5f, camera->PixelHeight() * 0.6f, 10)),
                3);
            // Up to 40 frames, two thirds of a second, let the thrown body hit others before the
            // next target is chosen.
            for (int i = 0; i < 40 && !over(); ++i) Frame();
        }
        return level->Completed();
    }
    // Text for the failure message: who is still alive and where, which shows whether an enemy was
    // out of reach or just missed.
    std::string LivingEnemies() const {
        std::string out;
        for (const Ref<Enemy>& e : CurrentLevel()->enemyParent->enemies) {
            if (!e || e->killed) continue;
            const Vec3 p = e->node()->Position();
            out += e->node()->Name() + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
                   std::to_string(p.z) + ") ";
        }
        return out;
    }
    // Null while there is no level or the level has no player yet.
    Hand* CurrentHand() const {
        Level* level = CurrentLevel();
        return level && level->player ? level->player->hand.Get() : nullptr;
    }

    std::unique_ptr<TempDataDir> data;
    LogCapture log;
    // Declared after the data directory and the log, so it is destroyed before them should
    // TearDown not have done it already.
    std::unique_ptr<World> world;
    // Plain pointers into the world, valid only until the next world.reset(); StartGame sets them
    // again.
    Node* scene = nullptr;
    Main* main = nullptr;
};

TEST_F(EnemyLevel, CatchAndThrowTheOnlyEnemyCompletesTheFirstLevel) {
    StartGame(1);
    Frames(30);
    Level* level = CurrentLevel();
    ASSERT_NE(level, nullptr);
    // With a single enemy, one throw is enough to complete the level.
    ASSERT_EQ(level->enemyParent->enemies.size(), 1u);
    Enemy* enemy = level->enemyParent->enemies[0];
    ASSERT_TRUE(enemy->Initialized());
    ASSERT_NE(CurrentHand(), nullptr);

    Tap(enemy->_chest->Position());
    for (int i = 0; i < 90 && CurrentHand()->GetHandState() != HandState::Grabbed; ++i) Frame();
    ASSERT_EQ(CurrentHand()->GetHandState(), HandState::Grabbed) << "the hand caught the enemy";
    EXPECT_EQ(enemy->GetThrowableState(), ThrowableState::Grabbed);
    for (int i = 0; i < 120 && CurrentHand()->Punching(); ++i) Frame();  // the hand brings it back

    Tap(Vec3(0, 0, 14), 3);
    for (int i = 0; i < 120 && !enemy->killed; ++i) Frame();
    EXPECT_TRUE(enemy->killed) << "released means dead";
    EXPECT_EQ(Main::user->killCount, 1);
    // Allows five seconds for the change of level. The old pointer is only compared from here on,
    // not followed, because its level may be gone.
    for (int i = 0; i < 300 && main->level.Get() == level; ++i) Frame();
    EXPECT_NE(main->level.Get(), level) << "the level completed and the next one loaded";
    // Read back from storage, not from Main::user, so this proves the save. Levels count from 0:
    // the value 1 is the second one.
    EXPECT_EQ(UserData::Load().level, 1) << "progress saved";
    EXPECT_EQ(UserData::Load().killCount, 1);
}

TEST_F(EnemyLevel, EveryStandardLevelIsWonByCatchingAndThrowing) {
    for (uint64_t seed : {1, 2, 3}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        StartGame(seed);
        const size_t count = main->levelPaths.size();
        // Guards the loop below, which would pass without playing anything if the table were
        // empty.
        ASSERT_GE(count, 15u);
        for (size_t i = 0; i < count; ++i) {
            // Ready means that a level exists, is not yet won and belongs to index i; during a
            // change of level one of these fails.
            auto playing = [&] {
                return CurrentLevel() && !CurrentLevel()->Completed() && Main::user->level == int(i);
            };
            for (int f = 0; f < 900 && !playing(); ++f) Frame();
            ASSERT_TRUE(playing()) << main->levelPaths[i];
            // The counter runs on across levels, so the kills of one level are a difference.
            const int killsBefore = Main::user->killCount;
            const double start = Time::SinceStart();
            EXPECT_TRUE(PlayLevel(60)) << main->levelPaths[i] << ": " << LivingEnemies();
            std::printf("seed %d %-16s won in %5.1f s with %d kills\n", int(seed),
                        main->levelPaths[i].c_str(), Time::SinceStart() - start,
                        Main::user->killCount - killsBefore);
            // Waits up to 15 seconds for the progress to move on. If it stays at i, the next
            // round's ASSERT stops the test there.
            for (int f = 0; f < 900 && Main::user->level == int(i); ++f) Frame();
        }
    }
}
