/*
 * Keeps adverts loaded and shows them through the mediation SDK. CoStart brings the SDK up,
 * attaches the event handlers and sets ready; until then ManualUpdate returns at once. After that
 * ManualUpdate counts the load timers down, requests loads and polls for readiness, while the
 * SDK's handlers write the same timers when a load fails or an advert closes. The show routines
 * set playing and wait until a handler or the emergency button clears it, so that flag links the
 * SDK's callbacks to the waiting game. Revenue and clicks go from the handlers to analytics.
 */
#include "services/hypercasual/ad_service.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>

#include "engine/audio/audio_settings.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/platform/ad_mediation.h"
#include "engine/platform/reachability.h"
#include "engine/ui/button.h"
#include "services/hypercasual/analytics.h"
#include "services/hypercasual/system_service.h"
#include "services/zenlo/ad_keys.h"

namespace Zenlo::HyperCasual {

/// Listener ids on the SDK's events, removed when the service goes.
struct AdService::Subscriptions {
    // The handler ids for one advert format. An id of 0 means nothing is attached, which is how
    // UnsubscribeEvents knows what to skip.
    struct Entry {
        AdFormatEvents* events;
        int loaded = 0, loadFailed = 0, revenuePaid = 0, clicked = 0, hidden = 0, displayFailed = 0,
            reward = 0;
    };
    Entry banner{&AdMediation::BannerEvents()};
    Entry interstitial{&AdMediation::InterstitialEvents()};
    Entry rewarded{&AdMediation::RewardedEvents()};
};

namespace {
// M lies above L, so a loaded advert does not count as queued and is never counted down.
bool Queued(float timer) {
    return timer > 0 && timer < AdService::L;
}
// Zero belongs to this range because the request methods set the timer to 0 once a load is out;
// -M, the idle value, falls outside it.
bool Loading(float timer) {
    return timer > -AdService::L && timer <= 0;
}

/// 2, 4, 8, 16, 32, then 64 s for every further failure.
float BackOffSeconds(int32_t failCount) {
    // The cap also keeps the result inside the queued range: without it the 34th failure would
    // give about 1.7e10, which is above L and would read as a loaded advert.
    return std::pow(2.0f, static_cast<float>(std::min(failCount, 6)));
}
}  // namespace

// Constructor and destructor are defined here because the header only declares Subscriptions, and
// the unique_ptr needs the complete type to delete it.
AdService::AdService() = default;
AdService::~AdService() {
    UnsubscribeEvents();
}

void AdService::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("emergencyNextButtonWaitTime", emergencyNextButtonWaitTime);
    v("checkLoadStateInterval", checkLoadStateInterval);
    v("initializeTimeout", initializeTimeout);
    v("emergencyNextButton", emergencyNextButton);
}

// Detaches the handlers as soon as the component is destroyed; the destructor's later call then
// finds subscriptions_ empty and returns.
void AdService::OnDestroy() {
    UnsubscribeEvents();
}

// Start-up has two endings. A timeout returns early and leaves ready false, so no timer ever runs;
// an exception is logged and the routine still goes on to set ready.
Routine AdService::CoStart(SystemService* owner, std::shared_ptr<Analytics> sink,
                           std::shared_ptr<const AdKeys> keys) {
    systemService = owner;
    analytics = std::move(sink);
    adKeys = std::move(keys);
    // Without a key set the unit ids stay empty, which turns every format off in the checks below.
    if (adKeys) {
        interstitialUnit_ = adKeys->MaxInterstitialAdUnitId();
        rewardedUnit_ = adKeys->MaxRewardedAdUnitId();
        bannerUnit_ = adKeys->MaxBannerAdUnitId();
    }
    loadStateCheckTimer = checkLoadStateInterval;
    // Rewarded adverts load on demand, so the timer starts idle. Its default of 0 would read as a
    // load in progress and hold back the interstitial countdown.
    rewardedLoadTimer = -M;
    if (Button* button = emergencyNextButton.Get()) {
        Ref<AdService> self(this);
        button->onClick.AddListener([self] {
            if (AdService* service = self.Get()) service->OnEmergencyNextButton();
        });
    }
    SetEmergencyButtonVisible(false);

    bool initializing = true;
    try {
        AdMediation::InitializeSdk();
    } catch (const std::exception& e) {
        Log::Exception(e.what());
        initializing = false;
    }
    if (initializing) {
        const double started = Time::UnscaledSinceStart();
        // The time limit is tested before each yield, so the wait costs one check per frame and
        // ends on the first frame at or past the limit.
        while (!AdMediation::IsInitialized()) {
            if (Time::UnscaledSinceStart() - started >= initializeTimeout) {
                Log::Error(
                    fmt::format("AdService: the ad mediation SDK has not initialised within {} s; "
                                "no adverts this run",
                                initializeTimeout));
                co_return;
            }
            co_yield NextFrame{};
        }
        try {
            // Runs only once the SDK reports itself initialised, because subscribing also creates
            // the banner and queues the first interstitial.
            SubscribeEvents();
            EvaluateCountry();
            if (SystemService* service = systemService.Get()) service->CheckAdjustNewAttStatus();
        } catch (const std::exception& e) {
            Log::Exception(e.what());
        }
    }
    ready = true;
}

// Attaches handlers only for formats that have a unit id; the ids of the others stay 0. The
// handlers do the state changes that the show routines and ManualUpdate later pick up.
void AdService::SubscribeEvents() {
    subscriptions_ = std::make_unique<Subscriptions>();
    Ref<AdService> self(this);
    // Every handler checks that the service still exists: the SDK outlives scene objects.

    if (!bannerUnit_.empty()) {
        auto& e = subscriptions_->banner;
        e.revenuePaid = e.events->onAdRevenuePaid.Add([self](const std::string&, const AdInfo& info) {
            if (AdService* s = self.Get()) {
                // Paid revenue opens a new round for the banner: at most one click is reported
                // between two revenue callbacks.
                s->currentBannerClicked = false;
                s->RevenueReport("banner", info);
            }
        });
        e.clicked = e.events->onAdClicked.Add([self](const std::string&, const AdInfo&) {
            AdService* s = self.Get();
            if (!s || s->currentBannerClicked) return;
            s->currentBannerClicked = true;
            s->ClickReport("banner");
        });
        // The banner is shown on its first load only; later refreshes keep its visibility.
        e.loaded = e.events->onAdLoaded.Add([self](const std::string& adUnit, const AdInfo&) {
            AdService* s = self.Get();
            if (!s) return;
            AdMediation::ShowBanner(adUnit);
            // The handler removes itself and zeroes its id, so UnsubscribeEvents does not remove
            // the same id a second time.
            s->subscriptions_->banner.events->onAdLoaded.Remove(s->subscriptions_->banner.loaded);
            s->subscriptions_->banner.loaded = 0;
        });
        // Created after the handlers are attached, so the first load cannot slip past the handler
        // that shows the banner.
        AdMediation::CreateBanner(bannerUnit_, BannerPosition::BottomCenter);
        AdMediation::SetBannerBackgroundColor(bannerUnit_, Color(0.75f, 0.75f, 0.75f, 0.75f));
    }

    if (!interstitialUnit_.empty()) {
        auto& e = subscriptions_->interstitial;
        e.displayFailed =
            e.events->onAdDisplayFailed.Add([self](const std::string&, const AdErrorInfo&, const AdInfo&) {
                AdService* s = self.Get();
                if (!s) return;
                if (s->analytics) s->analytics->AddErrorEvent("AddService.InterstitialDisplayFailed");
                // Clearing playing ends CoWaitAdEnd. lastAdShown keeps the false set by
                // CoShowInterstitial, so the caller can tell that nothing was shown.
                s->playing = false;
                s->interstitialLoadTimer = QueueNow;
            });
        e.hidden = e.events->onAdHidden.Add([self](const std::string&, const AdInfo&) {
            AdService* s = self.Get();
            if (!s) return;
            s->playing = false;
            s->lastAdShown = true;
            s->interstitialLoadTimer = QueueNow;
        });
        e.revenuePaid = e.events->onAdRevenuePaid.Add([self](const std::string&, const AdInfo& info) {
            if (AdService* s = self.Get()) s->RevenueReport("interstitial", info);
        });
        e.loadFailed = e.events->onAdLoadFailed.Add([self](const std::string&, const AdErrorInfo&) {
            if (AdService* s = self.Get()) s->OnInterstitialLoadFailed();
        });
        e.clicked = e.events->onAdClicked.Add([self](const std::string&, const AdInfo&) {
            AdService* s = self.Get();
            if (!s || s->currentFullScreenAdClicked) return;
            s->currentFullScreenAdClicked = true;
            s->ClickReport("interstitial");
        });
        // Interstitials are kept in stock: the first load is queued here and a new one after each
        // closed or failed advert.
        interstitialLoadTimer = QueueNow;
    }

    if (!rewardedUnit_.empty()) {
        auto& e = subscriptions_->rewarded;
        // Shared ending of a rewarded advert. If the reward has been reported by now, the timer
        // goes idle until LoadRewarded asks again; otherwise a replacement is queued at once.
        auto afterShow = [](AdService& s) {
            s.playing = false;
            s.rewardedLoadTimer = s.lastRewardedReceived ? -M : QueueNow;
        };
        e.displayFailed = e.events->onAdDisplayFailed.Add(
            [self, afterShow](const std::string&, const AdErrorInfo&, const AdInfo&) {
                AdService* s = self.Get();
                if (!s) return;
                if (s->analytics) s->analytics->AddErrorEvent("AddService.RewardedDisplayFailed");
                afterShow(*s);
            });
        e.hidden = e.events->onAdHidden.Add([self, afterShow](const std::string&, const AdInfo&) {
            AdService* s = self.Get();
            if (!s) return;
            s->lastAdShown = true;
            afterShow(*s);
        });
        e.revenuePaid = e.events->onAdRevenuePaid.Add([self](const std::string&, const AdInfo& info) {
            if (AdService* s = self.Get()) s->RevenueReport("rewarded", info);
        });
        e.reward =
            e.events->onAdReceivedReward.Add([self](const std::string&, const AdReward&, const AdInfo&) {
                if (AdService* s = self.Get()) s->lastRewardedReceived = true;
            });
        e.loadFailed = e.events->onAdLoadFailed.Add([self](const std::string&, const AdErrorInfo&) {
            if (AdService* s = self.Get()) s->OnRewardedLoadFailed();
        });
        e.clicked = e.events->onAdClicked.Add([self](const std::string&, const AdInfo&) {
            AdService* s = self.Get();
            if (!s || s->currentFullScreenAdClicked) return;
            s->currentFullScreenAdClicked = true;
            s->ClickReport("rewarded");
        });
    }
}

// Can be called repeatedly: the first call detaches every nonzero id and drops the record, and
// later calls return at the top.
void AdService::UnsubscribeEvents() {
    if (!subscriptions_) return;
    for (Subscriptions::Entry* e :
         {&subscriptions_->banner, &subscriptions_->interstitial, &subscriptions_->rewarded}) {
        AdFormatEvents& events = *e->events;
        if (e->loaded) events.onAdLoaded.Remove(e->loaded);
        if (e->loadFailed) events.onAdLoadFailed.Remove(e->loadFailed);
        if (e->revenuePaid) events.onAdRevenuePaid.Remove(e->revenuePaid);
        if (e->clicked) events.onAdClicked.Remove(e->clicked);
        if (e->hidden) events.onAdHidden.Remove(e->hidden);
        if (e->displayFailed) events.onAdDisplayFailed.Remove(e->displayFailed);
        if (e->reward) events.onAdReceivedReward.Remove(e->reward);
    }
    subscriptions_.reset();
}

// Upper-casing first makes the match independent of case, so "cn" is found as "CN". The three
// searches are all needed, since neither "CHN" nor "CHINA" contains "CN", and "CHINA" does not
// contain "CHN".
void AdService::EvaluateCountry() {
    std::string code = AdMediation::GetSdkConfiguration().countryCode;
    // The cast to unsigned char matters: toupper has undefined behaviour for negative values other
    // than EOF, which a plain char can hold.
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    isInChina = code.find("CN") != std::string::npos || code.find("CHN") != std::string::npos ||
                code.find("CHINA") != std::string::npos;
}

void AdService::ManualUpdate() {
    if (!ready) return;
    // Unscaled time keeps loads and polls going while the game is paused by a zero time scale.
    const float dt = Time::UnscaledDeltaTime();

    // At most one countdown advances per frame; a queued or loading rewarded advert holds the
    // interstitial's.
    if (rewardedLoadTimer > -L && rewardedLoadTimer < L) {
        // Covers both queued and loading. With QueueNow at 0.001 and a frame of 0.016 s the timer
        // drops to -0.015 and the load is requested in that same frame; while it is loading,
        // nothing is counted here and the interstitial waits.
        if (rewardedLoadTimer > 0) {
            rewardedLoadTimer -= dt;
            if (rewardedLoadTimer <= 0) RequestRewardedLoad();
        }
    } else if (Queued(interstitialLoadTimer)) {
        interstitialLoadTimer -= dt;
        if (interstitialLoadTimer <= 0) RequestInterstitialLoad();
    }

    loadStateCheckTimer -= dt;
    // Both formats may be loading at once, and each is polled on the same tick. A timer leaves the
    // loading range only through a successful poll, a failure callback or a new queue request.
    if (loadStateCheckTimer <= 0) {
        if (Loading(rewardedLoadTimer)) PollRewarded();
        if (Loading(interstitialLoadTimer)) PollInterstitial();
        loadStateCheckTimer = checkLoadStateInterval;
    }

    // The request stays pending until it can be carried out, so a HideBanner call made before
    // start-up has finished takes effect on the first update after it.
    if (bannerDisableRequested && adKeys && !bannerUnit_.empty()) {
        AdMediation::HideBanner(bannerUnit_);
        bannerDisableRequested = false;
    }
}

void AdService::RequestInterstitialLoad() {
    if (Reachability::Any()) {
        AdMediation::LoadInterstitial(interstitialUnit_);
        interstitialLoadTimer = 0;
    } else {
        // Zeroing the count before the failure call makes it 1 and the wait 2 s, however many real
        // failures came before.
        interstitialLoadFailCount = 0;
        OnInterstitialLoadFailed();
    }
}

void AdService::RequestRewardedLoad() {
    if (Reachability::Any()) {
        AdMediation::LoadRewardedAd(rewardedUnit_);
        rewardedLoadTimer = 0;
        Log::Info("LoadRewarded");
    } else {
        rewardedLoadFailCount = 0;
        OnRewardedLoadFailed();
    }
}

// Puts the timer back into the queued range, so ManualUpdate retries by itself. The third failure
// in a row waits 8 s; only a successful poll or a missing connection resets the count.
void AdService::OnInterstitialLoadFailed() {
    ++interstitialLoadFailCount;
    interstitialLoadTimer = BackOffSeconds(interstitialLoadFailCount);
    Log::Info("Interstitial Load Failed: {} t={}", interstitialLoadFailCount, interstitialLoadTimer);
}

void AdService::OnRewardedLoadFailed() {
    ++rewardedLoadFailCount;
    rewardedLoadTimer = BackOffSeconds(rewardedLoadFailCount);
    Log::Info("Rewarded Load Failed: {} t={}", rewardedLoadFailCount, rewardedLoadTimer);
}

// Moves the timer from loading to loaded. An advert that is not ready leaves it unchanged, so the
// next tick asks again.
void AdService::PollInterstitial() {
    if (interstitialUnit_.empty() || !AdMediation::IsInterstitialReady(interstitialUnit_)) return;
    interstitialLoadFailCount = 0;
    interstitialLoadTimer = M;
}

void AdService::PollRewarded() {
    if (rewardedUnit_.empty() || !AdMediation::IsRewardedAdReady(rewardedUnit_)) return;
    rewardedLoadFailCount = 0;
    rewardedLoadTimer = M;
}

void AdService::LoadRewarded() {
    // An empty rewarded unit switches the format off; queuing it would hold the interstitial
    // countdown for ever.
    if (rewardedUnit_.empty()) return;
    // A wait after a failure is not excluded: a timer at 64 s is cut to the next frame, while the
    // failure count stays, so another failure still lengthens the wait.
    if (RewardedReady() || Loading(rewardedLoadTimer)) return;
    rewardedLoadTimer = QueueNow;
}

// A call during a running advert returns at once and leaves the last result untouched. Otherwise
// lastAdShown is cleared first, so it stays false when no advert was ready.
Routine AdService::CoShowInterstitial(std::string placement) {
    if (playing) co_return;
    playing = false;
    lastAdShown = false;
    if (adKeys && !interstitialUnit_.empty()) {
        if (InterstitialReady()) {
            // Must be set before the show call: a callback arriving during that call clears it,
            // and setting it afterwards would leave CoWaitAdEnd waiting for an advert that is
            // already over.
            playing = true;
            currentFullScreenAdClicked = false;
            AdMediation::ShowInterstitial(interstitialUnit_, placement);
            co_yield CoWaitAdEnd();
        } else if (analytics) {
            analytics->AddEvent("zl_interstitial_not_ready");
        }
    }
    SetEmergencyButtonVisible(false);
}

Routine AdService::CoShowRewarded() {
    if (playing) co_return;
    playing = false;
    lastAdShown = false;
    // Cleared before the show because the closing handlers read it to choose between idle and a
    // new load; a reward left from the previous advert would stop the reload.
    lastRewardedReceived = false;
    if (adKeys && !rewardedUnit_.empty() && RewardedReady()) {
        playing = true;
        currentFullScreenAdClicked = false;
        AdMediation::ShowRewardedAd(rewardedUnit_);
        co_yield CoWaitAdEnd();
    }
    SetEmergencyButtonVisible(false);
}

// Waits until playing is cleared, counting unscaled time because the game may be paused under the
// advert. At the default of 5 s the button appears and offers a way out if no closing callback
// comes.
Routine AdService::CoWaitAdEnd() {
    float elapsed = 0;
    while (playing) {
        elapsed += Time::UnscaledDeltaTime();
        if (elapsed >= emergencyNextButtonWaitTime) SetEmergencyButtonVisible(true);
        co_yield NextFrame{};
    }
    // The platform may have taken the output away during the advert.
    AudioSettings::Reset(AudioSettings::GetConfiguration());
}

// Ends the wait without touching the load timer; the timer moves on when the SDK's own hidden or
// failed callback arrives.
void AdService::OnEmergencyNextButton() {
    playing = false;
    lastAdShown = true;
    SetEmergencyButtonVisible(false);
}

void AdService::ShowMediationDebugger() {
    AdMediation::ShowMediationDebugger();
}
void AdService::ShowCreativeDebugger() {
    AdMediation::ShowCreativeDebugger();
}

bool AdService::AnyVisible() const {
    const Button* button = emergencyNextButton.Get();
    return button && button->node()->ActiveSelf();
}

// Acts only on a change, since CoWaitAdEnd calls it every frame once the limit has passed. A
// missing button is ignored.
void AdService::SetEmergencyButtonVisible(bool visible) {
    Button* button = emergencyNextButton.Get();
    if (button && button->node()->ActiveSelf() != visible) button->node()->SetActive(visible);
}

void AdService::RevenueReport(const char* placement, const AdInfo& info) {
    // Zero or negative revenue is dropped, so it reaches neither the event queue nor the
    // attribution service.
    if (info.revenue <= 0 || !analytics) return;
    analytics->AddRevenueEvent(placement, info.revenue, info.networkName, info.adUnitIdentifier,
                               info.placement);
}

void AdService::ClickReport(const char* placement) {
    if (analytics) analytics->AddEvent("zl_ad_click", {Analytics::Param("placement", placement)});
}

}  // namespace Zenlo::HyperCasual
