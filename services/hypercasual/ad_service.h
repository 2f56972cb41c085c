#pragma once
// The game's only door to advertising: a bottom banner, interstitials between levels and rewarded
// adverts, on top of the mediation SDK. Each full-screen format has one load timer whose value is
// both its state and its countdown:
//
//   +M (largest float)   loaded, ready to show          timer > L (1e10)
//   -M                   idle, no advert wanted         timer <= -L
//   (0, L)               queued: counts down, then a load is requested
//   (-L, 0]              loading: a request is out, readiness is polled
//
// 0.001 means "queue a load for the next frame". Failed loads back off 2, 4, ... 64 s; a load with
// no reachability counts as a first failure, so an offline device retries every 2 s.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

class Button;
struct AdInfo;
struct AdErrorInfo;
struct AdReward;

namespace Zenlo {
class AdKeys;
}

namespace Zenlo::HyperCasual {

class Analytics;
class SystemService;

class AdService : public Component {
public:
    static constexpr float M = std::numeric_limits<float>::max();
    static constexpr float L = 1e10f;
    /// The timer value that queues a load for the next frame.
    static constexpr float QueueNow = 0.001f;

    /// Seconds a full-screen advert may play before the emergency button shows.
    float emergencyNextButtonWaitTime = 5;
    /// Period of the readiness poll in seconds.
    float checkLoadStateInterval = 1;
    /// Real seconds the start-up waits for the mediation SDK to initialise; then it ends without
    /// adverts, so what waits for it (analytics) goes on.
    float initializeTimeout = 10;
    /// The emergency next button laid over the screen.
    Ref<Button> emergencyNextButton;

    AdService();
    ~AdService() override;
    void Fields(FieldVisitor& v) override;
    void OnDestroy() override;

    /// Start-up, run once by the system service, which waits for its end. `systemService` may be
    /// null (no tracking-consent check then).
    Routine CoStart(SystemService* systemService, std::shared_ptr<Analytics> analytics,
                    std::shared_ptr<const AdKeys> adKeys);
    /// Called by the system service every frame, advert or not.
    void ManualUpdate();
    /// Asks for a rewarded advert now; nothing while one is ready or loading.
    void LoadRewarded();
    /// Shows an interstitial if one is ready and ends when it is over (see LastAdShown).
    Routine CoShowInterstitial(std::string placement);
    /// Shows a rewarded advert if one is ready and ends when it is over (see LastRewardedReceived).
    Routine CoShowRewarded();
    /// Hides the banner on the next update.
    void HideBanner() { bannerDisableRequested = true; }
    void ShowMediationDebugger();
    void ShowCreativeDebugger();
    /// The emergency button's click: leaves the advert, counted as shown.
    void OnEmergencyNextButton();

    bool Playing() const { return playing; }
    bool LastAdShown() const { return lastAdShown; }
    bool LastRewardedReceived() const { return lastRewardedReceived; }
    bool IsInChina() const { return isInChina; }
    bool RewardedReady() const { return rewardedLoadTimer > L; }
    bool InterstitialReady() const { return interstitialLoadTimer > L; }
    /// The emergency button is up.
    bool AnyVisible() const;

    /// The banner's ad unit ("" when off).
    const std::string& BannerUnit() const { return bannerUnit_; }

    // The scheduler's state, for the debug overlay and tests.
    bool Ready() const { return ready; }
    float InterstitialLoadTimer() const { return interstitialLoadTimer; }
    float RewardedLoadTimer() const { return rewardedLoadTimer; }
    int32_t InterstitialLoadFailCount() const { return interstitialLoadFailCount; }
    int32_t RewardedLoadFailCount() const { return rewardedLoadFailCount; }

private:
    Routine CoWaitAdEnd();
    void SubscribeEvents();
    void UnsubscribeEvents();
    void EvaluateCountry();
    void RequestInterstitialLoad();
    void RequestRewardedLoad();
    void OnInterstitialLoadFailed();
    void OnRewardedLoadFailed();
    void PollInterstitial();
    void PollRewarded();
    void RevenueReport(const char* placement, const AdInfo& info);
    void ClickReport(const char* placement);
    void SetEmergencyButtonVisible(bool visible);

    bool playing = false;
    bool lastAdShown = false;
    bool lastRewardedReceived = false;
    bool isInChina = false;
    Ref<SystemService> systemService;
    std::shared_ptr<Analytics> analytics;
    std::shared_ptr<const AdKeys> adKeys;
    bool ready = false;
    int32_t interstitialLoadFailCount = 0;
    int32_t rewardedLoadFailCount = 0;
    float interstitialLoadTimer = 0;
    float rewardedLoadTimer = 0;
    float loadStateCheckTimer = 0;
    bool bannerDisableRequested = false;
    bool currentBannerClicked = false;
    bool currentFullScreenAdClicked = false;

    // Ad units read once from the key set (empty: the format is off).
    std::string interstitialUnit_, rewardedUnit_, bannerUnit_;
    struct Subscriptions;
    std::unique_ptr<Subscriptions> subscriptions_;
};

}  // namespace Zenlo::HyperCasual
