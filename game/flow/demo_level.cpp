/*
 * Drives a demo from a list of timed pointer samples, or records such a list in the editor.
 * ManualUpdate advances one of two coroutines per frame: CoPlay moves a clock, lets ScanInputs
 * choose a sample and writes the pointer state into the InputManager, while CoRecord appends
 * samples. Both share inputs, inputIndex and time, so only one exists at a time. Each pass of the
 * track destroys the previous enemies and spawns fresh copies. Init must run first, as it finds
 * the level and hides the originals.
 */
#include "game/flow/demo_level.h"

#include <algorithm>
#include <limits>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/pointer_input.h"
#include "engine/render/camera.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_parent.h"
#include "game/flow/level.h"
#include "game/flow/main.h"
#include "game/flow/manual_coroutine.h"
#include "game/player/input_manager.h"
#include "game/player/player.h"

namespace {
InputManager* Input() {
    return Main::instance ? Main::instance->input.Get() : nullptr;
}
}  // namespace

void DemoLevel::InputData::Fields(FieldVisitor& v) {
    v("time", time);
    v("pos", pos);
    v("pointerDown", pointerDown);
}

DemoLevel::DemoLevel() = default;
DemoLevel::~DemoLevel() = default;

void DemoLevel::Init() {
    if (!Log::IsEditor()) record = false;
    if (!level) level = GetComponent<Level>();
    // The placed enemies serve only as sources for copies, so they must not act in the level
    // themselves.
    for (const Ref<Enemy>& prefab : enemyPrefabs)
        if (prefab) prefab->node()->SetActive(false);
    coPlay = std::make_unique<ManualCoroutine>(CoPlay());
}

void DemoLevel::ManualUpdate() {
    Time::SetTimeScale(timeScale);
    if (record) {
        if (!coRecord) {
            // Each mode drops the other's coroutine, so switching back starts that mode from the
            // beginning.
            coPlay.reset();
            coRecord = std::make_unique<ManualCoroutine>(CoRecord());
        }
        coRecord->MoveNext();
    } else {
        if (!coPlay) coPlay = std::make_unique<ManualCoroutine>(CoPlay());
        coRecord.reset();
        coPlay->MoveNext();
    }
}

void DemoLevel::Reset() {
    DestroyEnemies();
    // inputIndex and the clock need no reset here: the new coroutine's first step goes through the
    // restart branch, which sets both.
    coPlay = std::make_unique<ManualCoroutine>(CoPlay());
}

// The caller must pass both flags as false, since an empty scan leaves them untouched. Take
// samples at 0, 0.1, 0.2 and 0.3 s, the first up and the rest down. At clock 0.15 the scan from 0
// stops at 1, because the press there may not be skipped. From index 2 at clock 0.17 it stops at
// 2, the first sample not yet due.
void DemoLevel::ScanInputs(bool& pressEdge, bool& releaseEdge) {
    const int32_t last = static_cast<int32_t>(inputs.size()) - 1;
    for (int32_t i = inputIndex; i < last; ++i) {
        const bool down = inputs[static_cast<size_t>(i)].pointerDown;
        // The first sample has no predecessor, so a track that begins with the pointer down begins
        // with a press.
        if (i == 0) {
            pressEdge = down;
        } else {
            const bool wasDown = inputs[static_cast<size_t>(i - 1)].pointerDown;
            releaseEdge = !down && wasDown;
            pressEdge = down && !wasDown;
        }
        // Edges are never skipped: each stops the scan and is delivered in its own frame. Once the
        // index rests on the second-last sample the same edge would be found every frame; it counts once.
        const bool edge = pressEdge || releaseEdge;
        if (edge && i == lastEdgeIndex_) {
            pressEdge = releaseEdge = false;
            inputIndex = i;
            return;
        }
        if (edge) lastEdgeIndex_ = i;
        if (edge || inputs[static_cast<size_t>(i)].time >= time) {
            inputIndex = i;
            return;
        }
    }
}

Routine DemoLevel::CoPlay() {
    camera_ = Camera::Main();
    // The largest float lies past the end of any track, so the first step takes the restart branch
    // and spawns the enemies.
    time = std::numeric_limits<float>::max();
    if (inputs.size() < 2) {
        Log::Error("DemoLevel {}: the track needs at least two samples, it has {}; the demo does not play",
                   node()->Name(), inputs.size());
        co_return;
    }
    const int32_t count = static_cast<int32_t>(inputs.size());
    for (;;) {
        time += Time::DeltaTime() * handTimeScale;
        bool pressEdge = false;
        bool releaseEdge = false;
        ScanInputs(pressEdge, releaseEdge);
        // One restart per frame at most: a track shorter than a frame would otherwise restart forever.
        if (time >= inputs.back().time) {
            Log::EditorInfo("Reset");
            inputIndex = 0;
            lastEdgeIndex_ = -1;
            time = 0;
            DestroyEnemies();
            SpawnEnemies();
            time += Time::DeltaTime() * handTimeScale;
            // Edges found by the scan above belong to the pass that just ended and must not leak
            // into the new one.
            pressEdge = releaseEdge = false;
            ScanInputs(pressEdge, releaseEdge);
        }

        const InputData& a = inputs[static_cast<size_t>(inputIndex)];
        // inputIndex never exceeds count - 2, so this next sample exists.
        const InputData& b = inputs[static_cast<size_t>(inputIndex + 1)];
        const float span = b.time - a.time;
        // For an edge sample at 1.0 s, a next one at 1.2 s and a clock of 1.05 s, f is 0.25. A
        // sample still ahead of the clock clamps to 0, and two samples with equal times use the
        // later position without dividing by zero.
        const float f = span > 0 ? std::clamp((time - a.time) / span, 0.0f, 1.0f) : 1.0f;
        const Vec3 p = a.pos + f * (b.pos - a.pos);

        if (InputManager* input = Input()) {
            if (camera_) {
                // The track holds world positions, so the screen point is worked out anew for the
                // current camera and does not depend on the screen it was recorded on.
                const Vec3 screen = camera_->WorldToScreenPoint(p);
                input->pointerDownPos = Vec3(screen.x, screen.y, 0.0f);
            }
            input->pointerDown = a.pointerDown;
            if (releaseEdge) input->justPointerUp = true;
            if (pressEdge) input->justPointerDown = true;
        }
        inputIndex = std::clamp(inputIndex + 1, 0, count - 2);
        co_yield NextFrame{};
    }
}

Routine DemoLevel::CoRecord() {
    if (!Log::IsEditor()) co_return;
    if (InputManager* input = Input()) input->inputEnabled = true;
    // The old track is dropped at once, before the first press arrives.
    inputs.clear();
    while (!PointerInput::AnyDown()) co_yield NextFrame{};
    time = 0;
    for (bool first = true;; first = false) {
        // The first sample keeps time 0, and unscaled time keeps timeScale out of the recording.
        if (!first) time += Time::UnscaledDeltaTime();
        InputManager* input = Input();
        Node* marker = level && level->player ? level->player->Target() : nullptr;
        inputs.push_back({time, marker ? marker->Position() : Vec3(0.0f), input && input->pointerDown});
        inputIndex = static_cast<int32_t>(inputs.size()) - 1;
        co_yield NextFrame{};
    }
}

void DemoLevel::DestroyEnemies() {
    for (const Ref<Enemy>& enemy : enemies)
        if (enemy) world().Destroy(enemy->node());
    enemies.clear();
}

void DemoLevel::SpawnEnemies() {
    EnemyParent* parent = level ? level->enemyParent.Get() : nullptr;
    // A null level also gives a null parent, so past this check both can be dereferenced.
    if (!parent) {
        Log::Error("DemoLevel {}: the level has no enemyParent; no enemies are spawned", node()->Name());
        return;
    }
    for (const Ref<Enemy>& prefab : enemyPrefabs) {
        if (!prefab) continue;
        Node* copy = Instantiate(*prefab->node(), parent->node());
        // The source was switched off in Init, so its copy has to be switched on.
        copy->SetActive(true);
        Enemy* enemy = copy->GetComponent<Enemy>();
        if (!enemy) continue;
        enemy->Init(*level, *parent);
        enemies.push_back(enemy);
    }
}

void DemoLevel::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("level", level);
    v("timeScale", timeScale);
    v("handTimeScale", handTimeScale);
    v("enemyPrefabs", enemyPrefabs);
    v("inputs", inputs);
    v("record", record);
}
