/*
 * Samples the aim marker and pointer once per frame during normal play and writes the track as
 * JSON. LateUpdate waits for a level with the pointer down, records until Main's level changes,
 * then saves; OnDestroy saves a recording still in progress. The saved_ flag keeps the two paths
 * from writing twice.
 */
#include "game/flow/demo_recorder.h"

#include <filesystem>
#include <fstream>

#include "engine/core/json_record.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "game/flow/level.h"
#include "game/flow/main.h"
#include "game/player/input_manager.h"
#include "game/player/player.h"

namespace {
/// The file's form: a DemoLevel component with only its track.
struct RecordedTrack {
    std::string type = "DemoLevel";
    std::vector<DemoLevel::InputData> inputs;

    void Fields(FieldVisitor& v) {
        v("type", type);
        v("inputs", inputs);
    }
};
}  // namespace

DemoRecorder* StartDemoRecording(Main& main, const std::string& file) {
    DemoRecorder* recorder = main.node()->AddComponent<DemoRecorder>();
    recorder->main = &main;
    recorder->file = file;
    Log::Info("DemoRecorder: recording the play of the next level into " + file);
    return recorder;
}

void DemoRecorder::LateUpdate() {
    // Without main there is nothing to sample, and a finished recording never starts again.
    if (finished_ || !main) return;
    InputManager* input = main->input.Get();
    if (!started_) {
        if (!main->level || !input || !input->pointerDown) return;
        started_ = true;
        level_ = main->level;
        time_ = 0;
        // Room for 3600 samples, one minute at 60 frames per second, avoids early reallocations.
        inputs.reserve(60 * 60);
    } else if (main->level != level_) {
        // The track belongs to the level it was made in; a new level ends it.
        finished_ = true;
        Save();
        return;
    } else {
        time_ += Time::UnscaledDeltaTime();
    }
    // The starting frame also reaches this point, so the first sample has time 0. Without a marker
    // the position falls back to the origin.
    Node* marker = level_ && level_->player ? level_->player->Target() : nullptr;
    inputs.push_back({time_, marker ? marker->Position() : Vec3(0.0f), input && input->pointerDown});
}

void DemoRecorder::OnDestroy() {
    Save();
}

bool DemoRecorder::Save() {
    if (saved_ || inputs.empty()) return true;
    // Set before the write, so a failed save is not tried again from OnDestroy.
    saved_ = true;
    if (inputs.size() < 2) {
        Log::Warning("DemoRecorder: a track needs at least two samples; nothing written to " + file);
        return false;
    }
    RecordedTrack track;
    track.inputs = inputs;
    const std::filesystem::path path(file);
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << JsonRecord::ToJson(track, true) << '\n';
    // Closing flushes the buffer, so the check below also catches errors that appear only then.
    out.close();
    if (!out) {
        Log::Error("DemoRecorder: cannot write the demo track to " + file);
        return false;
    }
    Log::Info("DemoRecorder: " + std::to_string(inputs.size()) + " samples written to " + file);
    return true;
}
