/*
 * Loads or creates a small play record, starts analytics and attribution early, and keeps both
 * running until another owner takes them. ManualStart is the single entry to that work: Start, the
 * level calls and ReleaseInnerServices all go through it, so whichever comes first does the
 * loading. Until release, Update delivers queued answers and drives both services each frame;
 * afterwards the kit goes on only with its own record. Play time grows in memory and reaches the
 * preferences through Save, at level starts, level ends and pause changes.
 */
#include "services/hypercasual/cpi_test_kit.h"

#include <algorithm>
#include <limits>

#include "engine/core/fields.h"
#include "engine/core/json_record.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/application_pause.h"
#include "engine/platform/main_thread_queue.h"
#include "services/hypercasual/adjust_wrapper.h"
#include "services/hypercasual/analytics.h"

namespace Zenlo::HyperCasual {

void CpiTestKit::SaveData::Fields(FieldVisitor& v) {
    v("totalPlayTime", totalPlayTime);
    v("levelIndex", levelIndex);
}

CpiTestKit::CpiTestKit() = default;
CpiTestKit::~CpiTestKit() = default;

void CpiTestKit::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("adjust", adjust);
}

void CpiTestKit::Start() {
    // The callback holds a raw this, so OnDestroy has to remove it with the id kept here.
    pauseListener_ = ApplicationPause::OnPause().Add([this](bool paused) { OnApplicationPause(paused); });
    ManualStart();
}

void CpiTestKit::OnDestroy() {
    ApplicationPause::OnPause().Remove(pauseListener_);
}

void CpiTestKit::ManualStart() {
    // Released also stops here, so a level call after the handover cannot create a second
    // analytics sink.
    if (state_ != State::NotStarted) return;
    const std::string stored = Prefs::GetString(SaveDataKey);
    if (!stored.empty()) {
        // Parsing goes into a separate record, so a half-read one never becomes saveData_. Text
        // that does not parse ends like missing text: a fresh record and a pending first open.
        auto record = std::make_unique<SaveData>();
        std::string error;
        if (JsonRecord::FromJson(stored, *record, &error))
            saveData_ = std::move(record);
        else
            Log::Exception("CpiTestKit: the stored SaveData does not parse (" + error + ")");
    }
    // The record is saved at once, but the first open counts as reported only once its event has
    // left the sink: a run killed before that reports it at the next start.
    if (!saveData_) {
        saveData_ = std::make_unique<SaveData>();
        // Set before Save, whose Prefs::Save then covers the flag and the new record together.
        Prefs::SetInt(FirstOpenPendingKey, 1);
        Save();
    }
    // Read from the key and not from whether a record was just made, so a first open left pending
    // by an earlier run is reported too.
    const bool firstOpen = Prefs::HasKey(FirstOpenPendingKey);
    state_ = State::Ready;
    analytics_ = std::make_shared<Analytics>(adjust.Get());
    analytics_->Initialize(firstOpen);
    // Must follow Initialize, because the wait is for the event added last. The callback captures
    // nothing of the kit, so it still works after the sink has been handed over.
    if (firstOpen)
        analytics_->WhenLastEventHandedOn([] {
            Prefs::DeleteKey(FirstOpenPendingKey);
            Prefs::Save();
        });
    if (AdjustWrapper* wrapper = adjust.Get()) wrapper->ManualStart();
}

void CpiTestKit::Update() {
    // Counted even after the release. The cap keeps one long frame from inflating the total: with
    // a maximum of 0.3 s, a 5 s stall adds 0.3.
    if (saveData_) saveData_->totalPlayTime += std::min(Time::UnscaledDeltaTime(), Time::MaximumDeltaTime());
    if (state_ == State::Released) return;
    // The services' answers arrive through the main-thread queue while the kit owns them.
    MainThreadQueue::Deliver();
    if (AdjustWrapper* wrapper = adjust.Get()) wrapper->ManualUpdate();
    if (analytics_) analytics_->ManualUpdate();
}

// Starting first means the first caller gets a live sink. The move empties analytics_, so a second
// call hands out null for both services. The record stays with the kit.
void CpiTestKit::ReleaseInnerServices(std::shared_ptr<Analytics>& outAnalytics,
                                      Ref<AdjustWrapper>& outAdjust) {
    ManualStart();
    outAnalytics = std::move(analytics_);
    outAdjust = adjust;
    adjust = nullptr;
    state_ = State::Released;
}

// After the release both service pointers are null, so only the level time and the record are
// updated.
void CpiTestKit::OnLevelStart() {
    ManualStart();
    levelStartTime = Time::UnscaledSinceStart();
    if (AdjustWrapper* wrapper = adjust.Get()) wrapper->OnLevelStart();
    if (analytics_)
        analytics_->AddEvent(Analytics::EventType::LevelStart,
                             {Analytics::Param("level_index", saveData_->levelIndex),
                              Analytics::Param("total_play_time", saveData_->totalPlayTime)});
    Save();
}

// The event carries the index before it is raised: a level started at index 3 also ends with 3,
// and 4 is stored for the next one.
void CpiTestKit::OnLevelEnd(bool justLooped) {
    ManualStart();
    if (AdjustWrapper* wrapper = adjust.Get()) wrapper->OnLevelEnd(justLooped);
    if (analytics_)
        analytics_->AddEvent(Analytics::EventType::LevelEnd,
                             {Analytics::Param("level_index", saveData_->levelIndex),
                              Analytics::Param("total_play_time", saveData_->totalPlayTime)});
    // The stored count comes from a file: it stays at its largest value instead of wrapping.
    if (saveData_->levelIndex < std::numeric_limits<int32_t>::max()) saveData_->levelIndex += 1;
    Save();
}

// Saving on pause as well as on resume stores the play time gathered since the last level event,
// which would be lost if the paused application were ended.
void CpiTestKit::OnApplicationPause(bool paused) {
    if (saveData_) Save();
    const double now = Time::UnscaledSinceStart();
    if (paused) {
        inSuspend = true;
        suspendStartTime = now;
    } else if (inSuspend) {
        inSuspend = false;
        levelStartTime += now - suspendStartTime;
    }
}

// Needs saveData_: callers run ManualStart first or test the pointer.
void CpiTestKit::Save() {
    Prefs::SetString(SaveDataKey, JsonRecord::ToJson(*saveData_));
    Prefs::Save();
}

void CpiTestKitLauncher::Start() {
    // Two kits would write their records under the same key and overwrite each other.
    if (world().FindObjectOfType<CpiTestKit>(true)) return;
    // Our engine has no scene changes, so a root node already lives for the whole run.
    if (!Instantiate(world(), "Zenlo/HyperCasual/Prefabs/CpiKit"))
        Log::Error("CpiTestKitLauncher: the template \"Zenlo/HyperCasual/Prefabs/CpiKit\" is missing");
}

}  // namespace Zenlo::HyperCasual
