// SystemService: what it drives beyond its record — adverts, analytics and attribution, haptics,
// display quality, exception reports and the install timestamp.
#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <ctime>
#include <exception>
#include <filesystem>
#include <limits>
#include <optional>

#include "engine/core/time.h"

#include "engine/core/crash_handler.h"
#include "engine/core/data_paths.h"
#include "engine/core/node.h"
#include "engine/core/prefs.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/platform/file_times.h"
#include "engine/platform/low_memory.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "foundation/sound/sound_manager.h"
#include "services/hypercasual/ad_service.h"
#include "services/hypercasual/adjust_wrapper.h"
#include "services/hypercasual/analytics.h"
#include "services/hypercasual/cpi_test_kit.h"
#include "services/hypercasual/debug_text.h"
#include "services/hypercasual/firebase_wrapper.h"
#include "services/hypercasual/fps_view.h"
#include "services/hypercasual/system_service.h"
#include "services/hypercasual/vibrator.h"
#include "services/zenlo/ad_keys.h"
#include "services/zenlo/debug_menu_base.h"
#include "services/zenlo/hidden_command.h"
#include "services/zenlo/no_connection_window.h"
#include "services/zenlo/store_review.h"

namespace Zenlo::HyperCasual {

// Start-up

void SystemService::TakeOverKitServices(CpiTestKit* cpiTestKit) {
    // The kit fills both members itself, so analytics and adjust are set together here or, in the
    // branch below, only analytics is.
    if (cpiTestKit) {
        cpiTestKit->ReleaseInnerServices(analytics, adjust);
        return;
    }
    // Without the kit the service events still need a sink; there is no attribution then.
    Log::Warning("SystemService.ManualStart: no CpiTestKit given; analytics runs without attribution");
    // adjust stays unset on this path, so TrySendAttribution returns at its wrapper check on every
    // frame and CheckAdjustNewAttStatus does nothing.
    analytics = std::make_shared<Analytics>(nullptr);
}

void SystemService::SendCrashReportAndWatch() {
    const std::string file =
        (std::filesystem::path(DataPaths::PersistentDataPath()) / CrashReportFile).string();
    // The earlier run's report is read and queued before the handler is installed on the same path
    // for this run. Without analytics the file is left in place, so a later start can still send
    // it.
    if (std::optional<CrashReport> report = CrashHandler::Read(file); report && analytics) {
        // OnException ends by adding its event, which makes "zl_exception" the last event the
        // callback below waits for. No other event may be added between the two calls.
        OnException(report->message, report->stackTrace);
        // Kept until the event is out; a newer crash's report is not the one sent.
        analytics->WhenLastEventHandedOn([file, sent = *report] {
            // The file is read again because this runs later, when a different report may already
            // lie there. It is deleted only if both message and stack trace match the copy that
            // was sent. The callback captures copies and not the service, so it does not depend on
            // the service's lifetime.
            std::optional<CrashReport> now = CrashHandler::Read(file);
            std::error_code ignored;
            // The error_code overload keeps a failed delete from throwing inside the callback. The
            // file then stays and its report is sent again on the next start.
            if (now && now->message == sent.message && now->stackTrace == sent.stackTrace)
                std::filesystem::remove(file, ignored);
        });
    }
    CrashHandler::Install(file);
}

void SystemService::SendPendingFirstOpen() {
    // The presence of the key is the flag for an unreported first open; its value is the install
    // time as decimal text.
    if (!analytics || !Prefs::HasKey(FirstOpenPendingKey)) return;
    const std::string stored = Prefs::GetString(FirstOpenPendingKey);
    int64_t installTime = 0;
    // from_chars leaves installTime untouched when the text is empty, not a number or out of
    // range, so the event then goes out with 0.
    std::from_chars(stored.data(), stored.data() + stored.size(), installTime);
    analytics->AddEvent("zl_first_open", {Analytics::Param("install_time", installTime)});
    // The key goes only once the event has been handed on. If the game quits earlier the key
    // survives and the next start sends the event again, so a repeat is possible but a silent loss
    // is not.
    analytics->WhenLastEventHandedOn([] {
        Prefs::DeleteKey(FirstOpenPendingKey);
        Prefs::Save();
    });
}

void SystemService::ApplySavedQuality() {
    // Needs the record, so it must run after saveData is set. ApplyResolution returns the dpi it
    // settled on, which may differ from the one asked for.
    const float dpi = ApplyResolution(saveData->urpDpi, saveData->msaa, saveData->shadowCascadeEnabled);
    // Storing the returned value keeps ScreenDpi in step with what was applied; an unchanged value
    // costs no write.
    if (dpi != saveData->urpDpi) {
        saveData->urpDpi = dpi;
        Save();
    }
}

void SystemService::SubscribePlatform() {
    // The handler goes through a Ref and checks it on each call, so a log message that arrives
    // when the service is gone is ignored.
    Ref<SystemService> self(this);
    logSubscription_ =
        Log::Subscribe([self](std::string_view message, std::string_view stack, LogLevel level) {
            // Only the Exception level passes. OnException writes its own summary at Error level,
            // so that summary does not come back through this handler.
            if (level != LogLevel::Exception) return;
            if (SystemService* service = self.Get()) service->OnException(message, stack);
        });
    // This handler touches no service state and so captures nothing. Both ids are kept for
    // OnDestroy.
    lowMemorySubscription_ = LowMemory::OnLowMemory().Add([] { Resources::UnloadUnusedAssets(); });
}

void SystemService::WireSceneControls() {
    Ref<SystemService> self(this);
    // Every scene control is optional: one that is not set is skipped and the others are still
    // wired.
    if (Zenlo::HiddenCommand* command = hiddenCommand.Get()) {
        command->onMatch = [self] {
            if (SystemService* service = self.Get()) service->ShowDebugMenu();
        };
    }
    if (Button* button = prevLevelButton.Get()) {
        button->onClick.AddListener([self] {
            // OnPrevLevelButton is looked up at click time, so the game may set or replace it
            // after the wiring. Until then a click does nothing.
            if (SystemService* service = self.Get(); service && service->OnPrevLevelButton)
                service->OnPrevLevelButton();
        });
    }
    if (Button* button = nextLevelButton.Get()) {
        button->onClick.AddListener([self] {
            if (SystemService* service = self.Get(); service && service->OnNextLevelButton)
                service->OnNextLevelButton();
        });
    }
    // The buttons start hidden until SetEnableLevelMoveDebug shows them. While active they also
    // keep the service canvas enabled in UpdateServices.
    if (Node* buttons = levelButtonsRoot.Get()) buttons->SetActive(false);
}

Routine SystemService::CoStart() {
    std::shared_ptr<const AdKeys> adKeys = AdKeys::Instantiate();
    // The ad service starts first because the FirebaseWrapper below needs its IsInChina answer.
    // Without an ad service the routine goes straight on.
    if (AdService* ads = adService.Get()) co_yield ads->CoStart(this, analytics, adKeys);
    CheckAdjustNewAttStatus();

    // The Ref is resolved again after the yield instead of keeping a raw pointer across frames.
    AdService* ads = adService.Get();
    // Without an ad service the flag is false.
    firebase = std::make_shared<FirebaseWrapper>(ads && ads->IsInChina());
    if (analytics) analytics->SetFirebase(firebase);

    std::vector<std::pair<std::string, std::string>> properties;
    // The property name carries the position of the value in the record: stored values "A" and "B"
    // become test_group_0 = A and test_group_1 = B. Reordering testGroupValues would change what
    // each property means.
    for (size_t i = 0; i < saveData->testGroupValues.size(); ++i)
        properties.emplace_back("test_group_" + std::to_string(i), saveData->testGroupValues[i]);
    if (analytics) analytics->SetUserProperty(std::move(properties));

    if (Resources::Exists<TextAsset>("Zenlo/buildVersion")) {
        if (std::shared_ptr<TextAsset> text = Resources::Load<TextAsset>("Zenlo/buildVersion")) {
            std::string_view digits = text->text;
            // from_chars does not skip white space, and a trailing newline would fail the
            // full-length check below, so both ends are trimmed. The cast matters because isspace
            // is undefined for negative char values.
            while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.front())))
                digits.remove_prefix(1);
            while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.back())))
                digits.remove_suffix(1);
            int value = 0;
            auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
            // The whole trimmed text must be the number: "142" gives 142, while "142b" stops at
            // the b and gives 0. Empty text and a value too large for int also give 0.
            buildVersion_ = error == std::errc() && end == digits.data() + digits.size() ? value : 0;
        }
    }
}

void SystemService::OnDestroy() {
    // An id of 0 means not subscribed. Clearing both ids makes a second call do nothing.
    if (logSubscription_) Log::Unsubscribe(logSubscription_);
    if (lowMemorySubscription_) LowMemory::OnLowMemory().Remove(lowMemorySubscription_);
    logSubscription_ = lowMemorySubscription_ = 0;
}

// Frame step

void SystemService::UpdateServices() {
    AdService* ads = adService.Get();
    // Adverts, analytics and the window are stepped before the visibility test, so the canvas
    // reflects what they changed in this same frame.
    if (ads) ads->ManualUpdate();
    if (analytics) analytics->ManualUpdate();
    Zenlo::NoConnectionWindow* window = noConnectionWindow.Get();
    // Unscaled time keeps the window's clock running while the game's time scale is 0.
    if (window) window->ManualUpdate(Time::UnscaledDeltaTime());

    // The service canvas draws only while something on it shows.
    if (Canvas* serviceCanvas = canvas.Get()) {
        const Node* buttons = levelButtonsRoot.Get();
        // Anything new that is shown on this canvas must be added to this condition, or it stays
        // undrawn whenever nothing else is visible.
        const bool visible = (ads && ads->AnyVisible()) || (window && window->Visible()) ||
                             (debugMenu && debugMenu->Visible()) || (buttons && buttons->ActiveSelf()) ||
                             (fpsView && fpsView->Visible());
        // The canvas is touched only when the state changes, not on each frame.
        if (serviceCanvas->Enabled() != visible) serviceCanvas->SetEnabled(visible);
    }
    TrySendAttribution();
}

void SystemService::TrySendAttribution() {
    // Polled each frame until the attribution arrives, then sent once. The flag lives in memory
    // only, so the next run sends it again.
    if (attributionSent_) return;
    AdjustWrapper* wrapper = adjust.Get();
    if (!wrapper || !wrapper->Attribution()) return;
    // Set before the analytics check, so without a sink the attribution is still logged just once
    // and the polling ends.
    attributionSent_ = true;
    const AdjustWrapper::AttributionInfo& a = *wrapper->Attribution();
    if (analytics) {
        using P = Analytics::Param;
        // An absent cost amount is sent as 0.0 and cannot be told from a real cost of zero.
        analytics->AddEvent(
            "zl_attribution",
            {P("attr_ad_id", a.AdId), P("attr_network", a.Network), P("attr_ad_group", a.AdGroup),
             P("attr_campaign", a.Campaign), P("attr_creative", a.Creative),
             P("attr_click_label", a.ClickLabel), P("attr_tracker_name", a.TrackerName),
             P("attr_tracker_token", a.TrackerToken), P("attr_cost_type", a.CostType),
             P("attr_cost_amount", a.CostAmount.value_or(0.0)), P("attr_cost_currency", a.CostCurrency),
             P("attr_fb_install_referrer", a.FbInstallReferrer)});
    }
    Log::Info(a.ToString());
}

void SystemService::SendLevelOutcome(std::optional<std::string> customName) {
    if (!analytics) return;
    // The average is in seconds per frame: 60 seconds over 3600 frames gives about 0.0167. A level
    // that ended before any frame was counted gives 0 instead of a division by zero.
    // TryChangeResolution takes milliseconds, so this value cannot be passed to it as it is.
    const float avgFrameTime = levelFrames_ > 0 ? levelTime_ / static_cast<float>(levelFrames_) : 0.0f;
    // Reads the record without a check, so saveData must exist when analytics does.
    std::vector<Analytics::Param> parameters{
        Analytics::Param("level_time", static_cast<double>(levelTime_)),
        Analytics::Param("avg_frame_time", static_cast<double>(avgFrameTime)),
        Analytics::Param("total_play_time", saveData->totalPlayTime)};
    // A custom name replaces the standard LevelEnd type; the parameters are the same in both
    // cases.
    if (customName)
        analytics->AddEvent(std::move(*customName), std::move(parameters));
    else
        analytics->AddEvent(Analytics::EventType::LevelEnd, std::move(parameters));
}

// Adverts and review

void SystemService::CheckAdjustNewAttStatus() {
    if (AdjustWrapper* wrapper = adjust.Get()) wrapper->CheckNewAttStatus();
}

Routine SystemService::CoShowRewarded() {
    // Without an ad service the routine ends at once, and LastRewardedReceived then answers false,
    // so a caller that checks it grants nothing.
    if (AdService* ads = adService.Get()) co_yield ads->CoShowRewarded();
}

void SystemService::LoadRewarded() {
    if (AdService* ads = adService.Get()) ads->LoadRewarded();
}

bool SystemService::RewardedReady() const {
    // This and the next three queries answer false when there is no ad service, so callers need no
    // check of their own.
    return adService && adService->RewardedReady();
}
bool SystemService::InterstitialReady() const {
    return adService && adService->InterstitialReady();
}
bool SystemService::LastRewardedReceived() const {
    return adService && adService->LastRewardedReceived();
}
bool SystemService::AdPlaying() const {
    return adService && adService->Playing();
}

void SystemService::HideBanner() {
    if (AdService* ads = adService.Get()) ads->HideBanner();
}
void SystemService::ShowMediationDebugger() {
    if (AdService* ads = adService.Get()) ads->ShowMediationDebugger();
}
void SystemService::ShowCreativeDebugger() {
    if (AdService* ads = adService.Get()) ads->ShowCreativeDebugger();
}

void SystemService::RequestInAppReviewForDebug() {
    // Starts the flow without looking at reviewRequested or the play time and without changing
    // them here, so the debug menu can repeat it.
    StartRoutine(StoreReview::CoRequestReview());
}

void SystemService::InitNoConnectionWindow(int torrelanceSeconds) {
    // The window needs a parent on the service canvas. Without one the error is logged and
    // noConnectionWindow stays as it was.
    Node* parent = canvasTransform.Get();
    if (!parent) {
        Log::Error("SystemService.InitNoConnectionWindow: canvasTransform is not set");
        return;
    }
    if (Zenlo::NoConnectionWindow* window = Zenlo::NoConnectionWindow::Instantiate(*parent)) {
        // From here on UpdateServices steps the window each frame and counts it towards the
        // canvas's visibility.
        noConnectionWindow = window;
        window->ManualStart(torrelanceSeconds);
    }
}

Zenlo::SoundManager* SystemService::SoundManager() const {
    return soundManager.Get();
}

// Debug tools

void SystemService::ShowDebugMenu() {
    // The menu is built once and reused. debugMenu is set only after a DebugMenuBase was found, so
    // a failed attempt is tried again on the next call.
    if (!debugMenu) {
        Node* parent = canvasTransform.Get();
        Node* menu = parent && debugMenuPrefab ? debugMenuPrefab->Instantiate(world(), parent) : nullptr;
        Zenlo::DebugMenuBase* created =
            menu ? menu->GetComponentInChildren<Zenlo::DebugMenuBase>(true) : nullptr;
        if (!created) {
            Log::Error(
                "SystemService.ShowDebugMenu: debugMenuPrefab and canvasTransform must give a DebugMenuBase");
            return;
        }
        debugMenu = created;
        // ManualStart runs only on creation, before the first Show; later openings go straight to
        // Show.
        created->ManualStart(this);
    }
    debugMenu->Show();
}

void SystemService::SetEnableFpsView(bool enabled) {
    if (!enabled) {
        // Hiding an overlay that was never created does nothing and does not create it.
        if (FpsView* view = fpsView.Get()) view->Hide();
        return;
    }
    if (!fpsView) {
        Node* parent = canvasTransform.Get();
        Node* view = parent ? ::Instantiate(world(), "Zenlo/Prefabs/FpsView", parent) : nullptr;
        // A missing parent, a failed instantiation and a prefab without an FpsView all end as an
        // empty Ref, so the single check below covers the three.
        fpsView = view ? view->GetComponentInChildren<FpsView>(true) : nullptr;
        if (!fpsView) {
            Log::Error(
                "SystemService.SetEnableFpsView: \"Zenlo/Prefabs/FpsView\" with an FpsView is needed under "
                "canvasTransform");
            return;
        }
    }
    fpsView->Show(this);
}

void SystemService::SetEnableLevelMoveDebug(bool enabled) {
    if (Node* buttons = levelButtonsRoot.Get()) buttons->SetActive(enabled);
}

// Haptics

bool SystemService::HasVibrator() const {
    // Tells what the device can do, whatever the player's setting; VibrationEnabled holds the
    // setting.
    return HyperCasual::Vibrator::Instance().Enabled;
}

void SystemService::VibrateWeak() {
    // VibrationEnabled is also false while there is no record, so nothing vibrates before
    // ManualStart.
    if (VibrationEnabled()) HyperCasual::Vibrator::Instance().VibrateWeak();
}

void SystemService::VibrateStrong() {
    if (VibrationEnabled()) HyperCasual::Vibrator::Instance().VibrateStrong();
}

// Display quality

float SystemService::ApplyResolution(float dpi, int32_t msaa, bool shadowCascadeEnabled) {
    // Passes the values on without handing over the record, so the caller has to store the
    // returned dpi, as ApplySavedQuality does.
    return quality_.ApplyResolution(dpi, msaa, shadowCascadeEnabled);
}

void SystemService::TryChangeResolution(double avgFrameTime, bool downOnly) {
    // The record goes in by reference, and quality_ holds a callback to Save, so it can change and
    // store the settings itself. Without a record the check is skipped.
    if (saveData) quality_.TryChangeResolution(*saveData, avgFrameTime, downOnly);
}

void SystemService::TryApplyResolution(float newDpi, int32_t newMsaa, bool newShadowCascadeEnabled,
                                       double fps) {
    if (saveData) quality_.TryApplyResolution(*saveData, newDpi, newMsaa, newShadowCascadeEnabled, fps);
}

void SystemService::SetShadowDistanceOverride(float value) {
    // The current cascade setting goes along with the distance; without a record it counts as off.
    quality_.SetShadowDistanceOverride(value, ShadowCascaded());
}
void SystemService::ClearShadowDistanceOverride() {
    quality_.ClearShadowDistanceOverride(ShadowCascaded());
}

// Reports

void SystemService::OnException(std::string_view logString, std::string_view stackTrace) {
    // At most eight pieces, the eighth keeping the rest; empty lines are dropped.
    std::vector<std::string_view> pieces;
    size_t at = 0;
    while (at < stackTrace.size()) {
        // Skips the newline that ended the previous piece as well as blank lines, so "a\n\nb"
        // gives just "a" and "b".
        if (stackTrace[at] == '\n') {
            ++at;
            continue;
        }
        // With seven pieces taken, the rest goes in whole, inner newlines included: of ten
        // non-empty lines, trace1 to trace7 hold one each and trace8 holds the last three.
        if (pieces.size() == 7) {
            pieces.push_back(stackTrace.substr(at));
            break;
        }
        // find gives npos on a last line without a newline; the min turns that into the end of the
        // text.
        const size_t end = std::min(stackTrace.find('\n', at), stackTrace.size());
        pieces.push_back(stackTrace.substr(at, end - at));
        at = end;
    }

    std::vector<Analytics::Param> parameters{Analytics::Param("message", logString)};
    std::string text = "Send Error to Firebase: " + std::string(logString) + "\n";
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Names count from 1, so they run from trace1 to at most trace8.
        const std::string name = "trace" + std::to_string(i + 1);
        parameters.emplace_back(name, pieces[i]);
        text += "\t" + name + ": " + std::string(pieces[i]) + "\n";
    }
    // This must stay below Exception level: the handler from SubscribePlatform would pass an
    // Exception entry back into this method, which would log again without end.
    Log::Error(text);
    if (analytics) analytics->AddEvent("zl_exception", std::move(parameters));
}

int64_t SystemService::GetDirectoryCreateTimestamp(const std::string& path) {
    Log::Info("GetDirectoryCreateTimestamp : " + path);
    try {
        std::error_code error;
        // With the error_code overload a missing or unreadable path does not throw; it counts as
        // not a directory and gives 0.
        if (!std::filesystem::is_directory(path, error)) return 0;
        const std::optional<int64_t> created = DirectoryCreationSeconds(path);
        // Caught below in this same method, so an unknown creation time is logged as an exception
        // and the caller still gets 0.
        if (!created) throw std::runtime_error("cannot read the creation time of " + path);
        const int64_t seconds = *created;
        // The source has whole seconds, so the last six digits are always zero: 1700000000 becomes
        // 1700000000000000.
        const int64_t value = seconds * 1000000;
        const std::time_t createdAt = static_cast<std::time_t>(seconds);
        std::tm utc{};
        // The UTC text is only for the log line; the returned value does not depend on it.
        gmtime_r(&createdAt, &utc);
        char when[32];
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &utc);
        Log::Info(fmt::format("\t{} -> {}", when, value));
        return value;
    } catch (const std::exception& e) {
        Log::Exception(e.what());
        return 0;
    }
}

int64_t SystemService::GetInstallTimestamp() {
    // The application's data is the asset root; its streaming assets sit inside it.
    std::filesystem::path data =
        std::filesystem::absolute(Resources::Root().empty() ? "." : Resources::Root()).lexically_normal();
    // A path that ends in a separator has no file name, and its parent_path would only drop the
    // separator. An empty root becomes "/x/." and then "/x/" after normalising; this step makes it
    // "/x", so that data.parent_path() below is really the folder above.
    if (!data.has_filename()) data = data.parent_path();
    const std::filesystem::path streaming = data / "StreamingAssets";
    int64_t earliest = std::numeric_limits<int64_t>::max();
    // streaming.parent_path() is the data folder again, so that folder is looked at twice, which
    // leaves the minimum unchanged.
    for (const std::filesystem::path& dir : {data.parent_path(), streaming.parent_path(), data, streaming}) {
        const int64_t t = GetDirectoryCreateTimestamp(dir.string());
        // 0 stands for unknown and has to be skipped, or a single missing folder would win as the
        // earliest time. If all are unknown, the starting maximum is returned.
        if (t != 0) earliest = std::min(earliest, t);
    }
    return earliest;
}

}  // namespace Zenlo::HyperCasual
