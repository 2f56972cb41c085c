/*
 * Owns the player's save record and drives the services around it: sound, adverts, analytics, A/B
 * tests and display quality. ManualStart has to run first, as it loads or creates the record;
 * until then Update does nothing. Update then adds up play time, level time and the interstitial
 * timer, and the level callbacks use these to pick a resolution and send events. Play time is only
 * held in memory between calls to Save.
 */
#include "services/hypercasual/system_service.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>

#include "engine/core/fields.h"
#include "engine/core/json_record.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/platform/display.h"
#include "engine/platform/main_thread_queue.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "foundation/sound/sound_manager.h"
#include "services/hypercasual/ad_service.h"
#include "services/hypercasual/adjust_wrapper.h"
#include "services/hypercasual/analytics.h"
#include "services/zenlo/hidden_command.h"
#include "services/zenlo/no_connection_window.h"
#include "services/zenlo/store_review.h"

namespace Zenlo::HyperCasual {
namespace {
// The text takes 19 characters plus the terminator for a four-digit year, which fits the buffer.
std::string UtcNowText() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}
}  // namespace

// The dpi is set through Verify, so it takes effect only where the member starts at 0.
SystemService::SaveData::SaveData(float urpDpi, bool shadowCascadeEnabled) {
    Verify(urpDpi);
    this->shadowCascadeEnabled = shadowCascadeEnabled;
}

// Zero means "not set": with a default of 250, a stored dpi of 0 becomes 250 while a stored 180
// stays.
void SystemService::SaveData::Verify(float defaultUrpDpi) {
    if (msaa == 0) msaa = 1;
    if (urpDpi == 0) urpDpi = defaultUrpDpi;
}

// The names are the keys of the stored record; renaming one loses the value players have already
// saved under it.
void SystemService::SaveData::Fields(FieldVisitor& v) {
    v("totalPlayTime", totalPlayTime);
    v("vibrationEnabled", vibrationEnabled);
    v("soundEnabled", soundEnabled);
    v("testGroupAssigned", testGroupAssigned);
    v("reviewRequested", reviewRequested);
    v("testGroupValues", testGroupValues);
    v("urpDpi", urpDpi);
    v("msaa", msaa);
    v("shadowCascadeEnabled", shadowCascadeEnabled);
    v("firstOpenTime", firstOpenTime);
    v("userData", userData);
    v("prevFps", prevFps);
    v("prevUrpDpi", prevUrpDpi);
    v("prevMsaa", prevMsaa);
    v("prevShadowCascadeEnabled", prevShadowCascadeEnabled);
    v("dFpsPerReso", dFpsPerReso);
}

void SystemService::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("reviewRequestTimeInSeconds", reviewRequestTimeInSeconds);
    v("resolutionSettings", resolutionSettings);
    v("hiddenCommand", hiddenCommand);
    v("soundManager", soundManager);
    v("canvasTransform", canvasTransform);
    v("canvas", canvas);
    v("debugMenuPrefab", debugMenuPrefab);
    v("adService", adService);
    v("levelButtonsRoot", levelButtonsRoot);
    v("prevLevelButton", prevLevelButton);
    v("nextLevelButton", nextLevelButton);
}

// Returns nothing for both an empty and an unreadable text, so the caller handles a first launch
// and a damaged record alike. A half-filled record is never handed out.
std::optional<SystemService::SaveData> SystemService::ParseSaveData(std::string_view text) {
    if (text.empty()) return std::nullopt;
    SaveData data;
    std::string error;
    if (!JsonRecord::FromJson(text, data, &error)) {
        Log::Exception("SystemService: the stored SaveData does not parse (" + error + "); starting afresh");
        return std::nullopt;
    }
    return data;
}

void SystemService::ManualStart(CpiTestKit* cpiTestKit, const AbTestEntries& abTestEntries,
                                std::function<void()> onTestGroupAssign) {
    // Kept so that ResetSaveData can draw the groups again later.
    lastSetAbTestEntries_ = abTestEntries;
    TakeOverKitServices(cpiTestKit);
    SendCrashReportAndWatch();
    // Adding 0.5 rounds to the nearest whole rate: 59.94 becomes 60, where a plain cast would give
    // 59.
    const int refreshRate = static_cast<int>(Display::RefreshRate().Value() + 0.5);
    Time::SetTargetFrameRate(refreshRate);
    Log::Info("SystemService.ManualStart: refreshRate=" + std::to_string(refreshRate));
    quality_.ReadScreen();

    std::string stored = Prefs::GetString(SaveDataKey);
    Log::Info("SaveData: " + stored);
    if (std::optional<SaveData> parsed = ParseSaveData(stored)) {
        saveData = std::make_shared<SaveData>(std::move(*parsed));
        saveData->Verify(resolutionSettings.defaultUrpDpi);
    } else {
        saveData = std::make_shared<SaveData>(resolutionSettings.defaultUrpDpi, false);
        saveData->firstOpenTime = UtcNowText();
        // Saved with the record at the AB-test draw below.
        Prefs::SetString(FirstOpenPendingKey, std::to_string(GetInstallTimestamp()));
    }
    SendPendingFirstOpen();
    // Needs both the screen values read above and the loaded record.
    ApplySavedQuality();

    // Runs once per save record. The callback comes after the draw has been stored, so it can
    // already read the assigned groups.
    if (!saveData->testGroupAssigned) {
        InitializeAbTests(abTestEntries);
        if (onTestGroupAssign) onTestGroupAssign();
    }
    SubscribePlatform();
    WireSceneControls();
    if (Zenlo::SoundManager* sounds = soundManager.Get()) sounds->ManualStart();
    StartRoutine(CoStart());
}

void SystemService::Update() {
    if (!saveData) return;
    // The outside services answer on the main thread, here.
    MainThreadQueue::Deliver();
    // Capped so that a long stall, such as a return from the background, does not count as play
    // time.
    const float dt = std::min(Time::UnscaledDeltaTime(), Time::MaximumDeltaTime());
    if (Zenlo::SoundManager* sounds = soundManager.Get()) sounds->ManualUpdate(dt);
    // Play time, level time and the interstitial timer all stand still during an advert, while
    // sound and the services keep updating.
    if (!AdPlaying()) {
        saveData->totalPlayTime += dt;
        const float threshold = resolutionSettings.resolutionUpdateTimeThreshold;
        // True only on the frame that crosses the threshold. With 8 s, a level time of 7.99 and a
        // dt of 0.02 pass, and the next frame starts at 8.01 and does not. The average leaves out
        // the current frame: 7.99 s over 480 frames gives about 16.6 ms.
        if (levelTime_ < threshold && levelTime_ + dt >= threshold && levelFrames_ > 0)
            TryChangeResolution(levelTime_ * 1000.0 / levelFrames_, true);
        levelTime_ += dt;
        levelFrames_ += 1;
        interstitialTimer += dt;
    }
    UpdateServices();
}

// The time is appended straight after the prefix, so the prefix has to end with its own label, as
// in "t=".
void SystemService::LogLevelOutcome(std::string_view prefix) const {
    // A level that ends on the frame it started has no frame time to average.
    const float avgFrameTime =
        levelFrames_ > 0 ? levelTime_ * 1000.0f / static_cast<float>(levelFrames_) : 0.0f;
    Log::Info(fmt::format("{}{:.3f} avgFrameTime={:.2f}", prefix, levelTime_, avgFrameTime));
}

void SystemService::OnLevelStart(bool sendEvent) {
    // The level that just ended ran long enough to measure.
    if (levelTime_ >= resolutionSettings.resolutionUpdateTimeThreshold && levelFrames_ > 0) {
        const double avgFrameTime = levelTime_ * 1000.0 / levelFrames_;
        TryChangeResolution(avgFrameTime, false);
        Log::Info(fmt::format("LevelStart: t={:.3f} avgFrameTime={:.2f}", levelTime_, avgFrameTime));
    }
    // Cleared only after the measurement above has used them.
    levelTime_ = 0;
    levelFrames_ = 0;
    if (sendEvent && analytics)
        analytics->AddEvent(Analytics::EventType::LevelStart,
                            {Analytics::Param("total_play_time", saveData->totalPlayTime)});
    Save();
}

// The log line is written even when no event is wanted. A failed level also reports to the
// attribution wrapper through OnLevelEnd(false).
void SystemService::OnLevelEnd(bool sendEvent) {
    LogLevelOutcome("LevelEnd: t=");
    if (!sendEvent) return;
    if (AdjustWrapper* wrapper = adjust.Get()) wrapper->OnLevelEnd(false);
    SendLevelOutcome(std::nullopt);
}

void SystemService::OnLevelFail(bool sendEvent) {
    LogLevelOutcome("LevelFail: t=");
    if (!sendEvent) return;
    if (AdjustWrapper* wrapper = adjust.Get()) wrapper->OnLevelEnd(false);
    SendLevelOutcome("zl_level_fail");
}

// Unlike OnLevelEnd, the two past-level variants leave the attribution wrapper out and send only
// the analytics event.
void SystemService::OnPastLevelEnd(bool sendEvent) {
    LogLevelOutcome("LevelEnd: t=");
    if (sendEvent) SendLevelOutcome("zl_past_level_end");
}

void SystemService::OnPastLevelFail(bool sendEvent) {
    LogLevelOutcome("LevelFail: t=");
    if (sendEvent) SendLevelOutcome("zl_past_level_fail");
}

void SystemService::OnLevelLoop() {
    if (AdjustWrapper* wrapper = adjust.Get()) wrapper->OnLevelLoop();
}

// Shows at most one of a review request and an advert per call, the review first. The outcome is
// left in lastInterstitialShown_, which is cleared at the start so that an early exit reads as
// "not shown".
Routine SystemService::CoTryShowInterstitial(float interval, std::optional<std::string> placement) {
    lastInterstitialShown_ = false;
    if (Zenlo::NoConnectionWindow* window = noConnectionWindow.Get()) co_yield window->CoTryShow();
    if (!saveData->reviewRequested && saveData->totalPlayTime >= reviewRequestTimeInSeconds) {
        Log::Info(fmt::format("StoreReview: {} >= {}", saveData->totalPlayTime, reviewRequestTimeInSeconds));
        co_yield StoreReview::CoRequestReview();
        if (analytics) analytics->AddEvent("zl_store_review");
        // Set and saved once the request routine has finished, so the player is not asked again on
        // later launches.
        saveData->reviewRequested = true;
        Save();
    } else if (interstitialTimer >= interval) {
        AdService* ads = adService.Get();
        if (!ads) co_return;
        if (Zenlo::SoundManager* sounds = soundManager.Get()) sounds->StopAll(false);
        co_yield ads->CoShowInterstitial(placement.value_or(std::string()));
        // The timer restarts only after an advert was really shown; after a failed attempt it
        // keeps its value, and the next call may try again at once.
        if (ads->LastAdShown()) {
            interstitialTimer = 0;
            lastInterstitialShown_ = true;
        }
    }
}

void SystemService::SetEnableVibration(bool enabled) {
    if (!saveData) return;
    saveData->vibrationEnabled = enabled;
    Save();
}

// The returned pointer aims at the values but shares ownership of the whole record. A list handed
// out earlier therefore stays valid when ResetSaveData replaces the record, though it keeps the
// old values.
AbTestValueList SystemService::GetAbTestValueList() const {
    if (!saveData) return AbTestValueList(nullptr);
    return AbTestValueList(
        std::shared_ptr<const std::vector<std::string>>(saveData, &saveData->testGroupValues));
}

// The flag is set even if entries were skipped, so a test added later gets no value on a record
// that is already assigned.
void SystemService::InitializeAbTests(const AbTestEntries& entries) {
    for (const std::optional<AbTestEntry>& entry : entries) InitializeAbTest(entry);
    saveData->testGroupAssigned = true;
    Save();
}

void SystemService::InitializeAbTest(const std::optional<AbTestEntry>& entry) {
    if (!entry) return;
    if (entry->values.empty()) {
        Log::Error(fmt::format("SystemService.InitializeAbTest(): Entry has no value. index={} prefix={}",
                               entry->index, entry->prefix));
        return;
    }
    if (entry->index < 0) return;
    std::vector<std::string>& list = saveData->testGroupValues;
    const size_t index = static_cast<size_t>(entry->index);
    // The upper bound has to be exclusive, because k indexes the values directly.
    int k = Random::Range(0, static_cast<int>(entry->values.size()));
    std::string text = entry->prefix + "_" + entry->values[static_cast<size_t>(k)];
    // Entries arrive in slot order, so the list never runs past `index`; should it, the slot is
    // overwritten rather than the value landing on another test's position.
    if (list.size() > index) {
        list[index] = std::move(text);
        return;
    }
    // Fills skipped slots with empty strings to keep each value at its own index: an entry with
    // index 2 and an empty list gives two blanks, then the value.
    list.resize(index, std::string());
    list.push_back(std::move(text));
}

// After a reset, writes are refused for the rest of the session, so the running game cannot
// overwrite the fresh record.
void SystemService::Save() {
    if (onceSaveDataReseted_) {
        Log::Error("SaveData has been reseted. REBOOT APPLICATION. Save() is ignored.");
        return;
    }
    if (!saveData) return;
    Prefs::SetString(SaveDataKey, saveWriter_.Write(*saveData));
    Prefs::Save();
}

void SystemService::ResetSaveData() {
    if (!lastSetAbTestEntries_) {
        Log::Error("No AB TestEntries Set. ResetSaveData() is ignored.");
        return;
    }
    // Lifted for a moment because InitializeAbTests saves the new record through Save, which would
    // otherwise refuse on a second reset. It is raised again only after that write.
    onceSaveDataReseted_ = false;
    saveData = std::make_shared<SaveData>(resolutionSettings.defaultUrpDpi, false);
    InitializeAbTests(*lastSetAbTestEntries_);
    Log::Warning("SaveData has been reseted. REBOOT APPLICATION.");
    onceSaveDataReseted_ = true;
}

}  // namespace Zenlo::HyperCasual
