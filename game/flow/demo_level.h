#pragma once
// A self-playing level: replays a recorded pointer track through the real input path, so the real
// player and hand aim, launch, grab and throw as under a finger, and respawns the showcase enemies
// each time the track starts over. In the editor it can record a new track from the developer's play.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"

class Camera;
class Enemy;
class Level;
class ManualCoroutine;

class DemoLevel : public Component {
public:
    /// One sample of the track.
    struct InputData {
        /// Seconds since the first recorded press.
        float time = 0;
        /// World position of the aim marker.
        Vec3 pos{0.0f};
        bool pointerDown = false;

        void Fields(FieldVisitor& v);
    };

    DemoLevel();
    ~DemoLevel() override;

    /// Called by Level::Init when the level's node carries a DemoLevel.
    void Init();
    /// Called by Level every frame, before the player's update.
    void ManualUpdate();
    /// Destroys the spawned enemies and restarts the track (which spawns new ones at its first step).
    void Reset();

    void Fields(FieldVisitor& v) override;

    Ref<Level> level;
    /// Global time scale forced every frame while the demo runs.
    float timeScale = 1;
    /// Playback speed of the track relative to scaled time.
    float handTimeScale = 1;
    /// Enemies placed in the level as templates of each pass; switched off at Init.
    std::vector<Ref<Enemy>> enemyPrefabs;
    /// The track; at least two samples.
    std::vector<InputData> inputs;
    /// Record instead of play (editor only).
    bool record = false;

    int32_t inputIndex = 0;
    /// Playback or recording clock, seconds.
    float time = 0;
    /// The enemies of the current pass.
    std::vector<Ref<Enemy>> enemies;
    std::unique_ptr<ManualCoroutine> coPlay;
    std::unique_ptr<ManualCoroutine> coRecord;

private:
    Routine CoPlay();
    Routine CoRecord();
    /// Moves `inputIndex` to the next edge or to the first sample not yet due; which edge it found.
    void ScanInputs(bool& pressEdge, bool& releaseEdge);
    void DestroyEnemies();
    void SpawnEnemies();

    Ref<Camera> camera_;
    /// Sample of the last edge delivered in this pass (-1: none yet).
    int32_t lastEdgeIndex_ = -1;
};
