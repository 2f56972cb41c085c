#pragma once
// Records the player's own play as a demo track: from the first press on, once per frame, the aim
// marker's position and whether the pointer is down, timed in real seconds. The track of one level
// is written as a DemoLevel component ({"type": "DemoLevel", "inputs": [...]}) ready to paste into
// a level template, when that level ends or the game closes.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/flow/demo_level.h"

class Level;
class Main;

class DemoRecorder : public Component {
public:
    /// Samples after every update of the frame, when the player has placed the aim marker.
    void LateUpdate() override;
    void OnDestroy() override;

    /// Writes the track to `file` unless it was written already or is empty; false (logged) when
    /// the file cannot be written.
    bool Save();
    /// Recording has stopped: the level it began in has ended.
    bool Finished() const { return finished_; }

    Ref<Main> main;
    /// Where the track goes.
    std::string file;
    std::vector<DemoLevel::InputData> inputs;

private:
    Ref<Level> level_;
    bool started_ = false;
    bool finished_ = false;
    bool saved_ = false;
    float time_ = 0;
};

/// Starts recording the play of `main`'s current or next level into `file` (for `fling
/// --record-demo FILE`). Call once the scene is loaded.
DemoRecorder* StartDemoRecording(Main& main, const std::string& file);
