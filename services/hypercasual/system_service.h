#pragma once
// The hub of the service layer: its persisted record in the key-value store, the AB-test draw,
// play and level time, level events, interstitial pacing and the haptics setting.
//
// Built so far: the record, the start with the AB-test draw, the time counters, the level events'
// logs, the vibration flag and an interstitial pass that shows nothing. Adverts, analytics, sound,
// display quality, exception reports and the debug menu join it with their services.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/json_record.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "engine/core/template.h"
#include "services/hypercasual/ab_test_value_list.h"
#include "services/hypercasual/ab_tests_base.h"
#include "services/hypercasual/display_quality.h"
#include "services/hypercasual/i_vibrator.h"

class Button;
class Canvas;
class FieldVisitor;
class Node;

namespace Zenlo {
class DebugMenuBase;
class HiddenCommand;
class NoConnectionWindow;
class SoundManager;
}  // namespace Zenlo

namespace Zenlo::HyperCasual {

class AdService;
class AdjustWrapper;
class Analytics;
class CpiTestKit;
class FirebaseWrapper;
class FpsView;

class SystemService : public Component, public IVibrator {
public:
    /// The persisted record; JSON member order is the declaration order.
    /// The quality members (urpDpi, msaa, shadowCascadeEnabled, prev*, dFpsPerReso) come from
    /// DisplayQualityRecord; Fields writes every member in the stored order.
    struct SaveData : DisplayQualityRecord {
        double totalPlayTime = 0;
        bool vibrationEnabled = true;
        bool soundEnabled = true;
        bool testGroupAssigned = false;
        bool reviewRequested = false;
        std::vector<std::string> testGroupValues;
        /// UTC time of the first start; written, never parsed.
        std::string firstOpenTime;
        /// A free slot for the game's own JSON.
        std::string userData;

        SaveData() = default;
        SaveData(float urpDpi, bool shadowCascadeEnabled);
        /// A msaa of 0 becomes 1; a urpDpi of exactly 0 becomes `defaultUrpDpi`.
        void Verify(float defaultUrpDpi);
        void Fields(FieldVisitor& v);
        bool operator==(const SaveData&) const = default;
    };

    /// Key of the record in the key-value store.
    static constexpr std::string_view SaveDataKey = "Zenlo.HyperCasual.SystemService.SaveData";
    /// The install time of a first start whose "zl_first_open" has not yet left the analytics sink.
    /// The file in the data folder where a crash leaves its report for the next start.
    static constexpr std::string_view CrashReportFile = "crash_report.txt";
    static constexpr std::string_view FirstOpenPendingKey =
        "Zenlo.HyperCasual.SystemService.FirstOpenPending";

    /// Total play time in seconds after which the store-review prompt is shown once.
    int32_t reviewRequestTimeInSeconds = 1200;
    ResolutionSettings resolutionSettings;
    /// The tap code that opens the debug menu.
    Ref<Zenlo::HiddenCommand> hiddenCommand;
    Ref<Zenlo::SoundManager> soundManager;
    /// The node of the service canvas under which windows are created, and the canvas itself.
    Ref<Node> canvasTransform;
    Ref<Canvas> canvas;
    /// Template of the debug menu (a DebugMenuBase at its root or below).
    AssetRef<Template> debugMenuPrefab;
    Ref<AdService> adService;
    /// The node holding the two level-jump buttons.
    Ref<Node> levelButtonsRoot;
    Ref<Button> prevLevelButton;
    Ref<Button> nextLevelButton;

    void Fields(FieldVisitor& v) override;

    /// Reads the record, draws the AB-test groups on the very first start. Call once, before anything
    /// else. `cpiTestKit` and `onTestGroupAssign` may be null.
    void ManualStart(CpiTestKit* cpiTestKit, const AbTestEntries& abTestEntries,
                     std::function<void()> onTestGroupAssign);
    /// The frame step: play, level and interstitial time in unscaled seconds.
    void Update() override;

    /// Parses a stored record over the defaults of a new record. None for an empty text; a text that
    /// does not parse is logged and gives none.
    static std::optional<SaveData> ParseSaveData(std::string_view text);

    // Level events; `sendEvent` false keeps them out of analytics.
    void OnLevelStart(bool sendEvent);
    void OnLevelEnd(bool sendEvent);
    void OnLevelFail(bool sendEvent);
    void OnPastLevelEnd(bool sendEvent);
    void OnPastLevelFail(bool sendEvent);
    void OnLevelLoop();

    /// One pass of interstitial pacing; `interval` in seconds since the last shown interstitial.
    Routine CoTryShowInterstitial(float interval, std::optional<std::string> placement);
    void ResetInterstitialTimer() { interstitialTimer = 0; }
    /// Runs the ad service's rewarded show to its end.
    Routine CoShowRewarded();
    void LoadRewarded();
    bool RewardedReady() const;
    bool InterstitialReady() const;
    bool LastRewardedReceived() const;
    /// A full-screen advert is playing (the clocks stand still meanwhile).
    bool AdPlaying() const;
    void HideBanner();
    void ShowMediationDebugger();
    void ShowCreativeDebugger();
    /// Runs the store's review flow (debug menu).
    void RequestInAppReviewForDebug();
    /// Creates the no-connection window, which from then on is checked before every interstitial.
    void InitNoConnectionWindow(int torrelanceSeconds);
    Zenlo::SoundManager* SoundManager() const;

    // Debug tools
    /// Opens the debug menu, creating it on first use.
    void ShowDebugMenu();
    /// Shows the frame-rate overlay ("Zenlo/Prefabs/FpsView", created on first use) or hides it.
    void SetEnableFpsView(bool enabled);
    /// Shows or hides the level-jump buttons.
    void SetEnableLevelMoveDebug(bool enabled);
    Ref<Zenlo::DebugMenuBase> debugMenu;
    Ref<Zenlo::NoConnectionWindow> noConnectionWindow;
    Ref<FpsView> fpsView;
    bool LastInterstitialShown() const { return lastInterstitialShown_; }
    void SetLastInterstitialShown(bool shown) { lastInterstitialShown_ = shown; }
    float InterstitialTimer() const { return interstitialTimer; }
    float LevelTime() const { return levelTime_; }

    // Haptics, gated by the player's setting.
    /// The device has a vibrator.
    bool HasVibrator() const override;
    bool VibrationEnabled() const override { return saveData && saveData->vibrationEnabled; }
    /// Stores the player's haptics setting and saves.
    void SetEnableVibration(bool enabled) override;
    void VibrateWeak() override;
    void VibrateStrong() override;
    IVibrator& Vibrator() { return *this; }

    /// A view of the stored AB-test values (shared, so it sees later draws).
    AbTestValueList GetAbTestValueList() const;
    /// Draws every active test, marks the groups as assigned and saves.
    void InitializeAbTests(const AbTestEntries& entries);
    void InitializeAbTest(const std::optional<AbTestEntry>& entry);

    /// Writes the record to the key-value store and flushes it (refused after a debug reset).
    void Save();
    /// Debug menu: a fresh record with a new AB-test draw; every later save is refused until restart.
    void ResetSaveData();

    /// The record; null before ManualStart.
    std::shared_ptr<SaveData> saveData;
    /// Unscaled seconds since the last shown interstitial.
    float interstitialTimer = 0;
    /// Set by the game; run by the debug level buttons.
    std::function<void()> OnPrevLevelButton;
    std::function<void()> OnNextLevelButton;
    /// Set by the game; run by the debug menu's "All hands" button (owns every hand of the table).
    std::function<void()> OnAllHandsButton;

    /// Asks the attribution service for a new app-tracking consent status.
    void CheckAdjustNewAttStatus();
    /// The analytics sink and the attribution wrapper, taken over from the CPI kit at start.
    std::shared_ptr<Analytics> analytics;
    Ref<AdjustWrapper> adjust;
    /// The analytics gateway, made once the ad service knows the country.
    std::shared_ptr<FirebaseWrapper> firebase;

    /// The game's own JSON in the record's free slot; false (logged) when it cannot be written.
    template <HasFields T>
    bool SaveUserData(T& data);
    /// The stored slot parsed as T, or a default T when empty or unreadable (logged).
    template <HasFields T>
    T LoadUserData() const;
    bool HasUserData() const { return saveData && !saveData->userData.empty(); }
    /// The build number from the resource "Zenlo/buildVersion" (0 when absent).
    int BuildVersion() const { return buildVersion_; }

    // Display quality (see DisplayQuality).
    float ApplyResolution(float dpi, int32_t msaa, bool shadowCascadeEnabled);
    /// One quality check; `avgFrameTime` in milliseconds.
    void TryChangeResolution(double avgFrameTime, bool downOnly);
    void TryApplyResolution(float newDpi, int32_t newMsaa, bool newShadowCascadeEnabled, double fps);
    void SetShadowDistanceOverride(float value);
    void ClearShadowDistanceOverride();
    float ScreenDpi() const { return saveData ? saveData->urpDpi : 0; }
    int32_t MsaaSamples() const { return saveData ? saveData->msaa : 1; }
    bool ShadowCascaded() const { return saveData && saveData->shadowCascadeEnabled; }
    /// Rendering at the screen's full native resolution.
    bool HasHighPerformance() const { return saveData && quality_.HasHighPerformance(*saveData); }
    const DisplayQuality& Quality() const { return quality_; }

    /// Sends an exception from the log stream as "zl_exception" with up to eight trace lines.
    void OnException(std::string_view logString, std::string_view stackTrace);
    /// Microseconds since 1970 (whole seconds) of the install: the earliest creation time of the data
    /// directories, or the largest 64-bit value when none is known.
    static int64_t GetInstallTimestamp();
    /// Creation time of `path` in microseconds since 1970 (whole seconds); 0 when missing or unknown.
    static int64_t GetDirectoryCreateTimestamp(const std::string& path);

    void OnDestroy() override;

private:
    void LogLevelOutcome(std::string_view prefix) const;
    /// The level-outcome event: "level_time", "avg_frame_time" (seconds per frame), "total_play_time".
    void SendLevelOutcome(std::optional<std::string> customName);
    // Steps of ManualStart and of the frame step that drive the outside services.
    void TakeOverKitServices(CpiTestKit* cpiTestKit);
    /// Sends the crash report a crashed run left as "zl_exception" (removed once it is out), then
    /// has the next crash write one.
    void SendCrashReportAndWatch();
    /// Sends "zl_first_open" while the first start's is still unreported, and records it as
    /// reported once the event is out.
    void SendPendingFirstOpen();
    void ApplySavedQuality();
    void SubscribePlatform();
    void WireSceneControls();
    Routine CoStart();
    void UpdateServices();
    void TrySendAttribution();

    std::optional<AbTestEntries> lastSetAbTestEntries_;
    bool onceSaveDataReseted_ = false;
    /// Settings are saved mid-level too (display quality checks): their text keeps its storage.
    JsonRecord::KeptWriter saveWriter_;
    bool lastInterstitialShown_ = false;
    float levelTime_ = 0;
    int32_t levelFrames_ = 0;
    bool attributionSent_ = false;
    int buildVersion_ = 0;
    int logSubscription_ = 0;
    int lowMemorySubscription_ = 0;
    DisplayQuality quality_{resolutionSettings, [this] { Save(); }};
};

template <HasFields T>
bool SystemService::SaveUserData(T& data) {
    if (!saveData) return false;
    try {
        saveData->userData = JsonRecord::ToJson(data);
    } catch (const std::exception& e) {
        Log::Exception(e.what());
        return false;
    }
    Save();
    return true;
}

template <HasFields T>
T SystemService::LoadUserData() const {
    if (HasUserData()) {
        T parsed{};
        std::string error;
        if (JsonRecord::FromJson(saveData->userData, parsed, &error)) return parsed;
        Log::Exception("SystemService.LoadUserData: " + error);
    }
    return T{};
}

}  // namespace Zenlo::HyperCasual
