#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/routine_scheduler.h"
#include "engine/platform/desktop/reachability_stand_in.h"
#include "engine/ui/button.h"
#include "services/hypercasual/ad_service.h"
#include "services/hypercasual/analytics.h"
#include "services/hypercasual/firebase_wrapper.h"
#include "services/zenlo/ad_keys.h"
#include "tests/services/service_test_world.h"

using namespace Zenlo;
using namespace Zenlo::HyperCasual;

namespace {
// The ids are plain fields behind the overrides, so a test can clear one before Start and so
// switch that format off.
struct TestKeys : AdKeys {
    std::string interstitial = "1111111111111111";
    std::string rewarded = "2222222222222222";
    std::string banner = "3333333333333333";
    std::string MaxInterstitialAdUnitId() const override { return interstitial; }
    std::string MaxRewardedAdUnitId() const override { return rewarded; }
    std::string MaxBannerAdUnitId() const override { return banner; }
};

class AdServiceTest : public ServiceTestWorld {
protected:
    // The base set-up has to run first, because the nodes are created in its world.
    void SetUp() override {
        ServiceTestWorld::SetUp();
        Node* node = world->CreateNode("AdService");
        button = world->CreateNode("EmergencyNextButton", node);
        ads = node->AddComponent<AdService>();
        ads->emergencyNextButton = button->AddComponent<Button>();
        analytics = std::make_shared<Analytics>(nullptr);
        analytics->SetFirebase(std::make_shared<FirebaseWrapper>(false));
        keys = std::make_shared<TestKeys>();
        // The service goes first, so that an event it raises during its update is already there
        // when the analytics update follows in the same frame.
        OnFrame([this] {
            ads->ManualUpdate();
            analytics->ManualUpdate();
        });
    }

    /// Applies the settings and runs the start-up to its end.
    void Start() {
        ApplySettings();
        ads->StartRoutine(ads->CoStart(nullptr, analytics, keys));
        // A fatal assertion leaves only this helper, not the calling test. On a timeout WatchClose
        // is skipped and the test body still goes on.
        ASSERT_TRUE(RunUntil([this] { return ads->Ready(); }, 5));
        WatchClose();
    }

    /// Runs a show routine; returns its handle.
    RoutineHandle Show(Routine routine) { return ads->StartRoutine(std::move(routine)); }
    bool Running(RoutineHandle handle) { return world->Routines().IsRunning(handle); }

    /// The interstitial timer right after the service handled the SDK's closing event.
    float TimerAfterClose() const { return timerAfterClose; }
    // Records the load timer at the moment an advert closes or fails to display. Reading it once
    // the show routine has ended could be too late, as a later update may already have moved it on
    // from QueueNow. Start calls this after CoStart, so that the service's own handlers are added
    // before these.
    void WatchClose() {
        // The trailing pack lets one lambda fit both events, whatever arguments follow the ad unit
        // id.
        auto capture = [this](const std::string&, auto&&...) {
            timerAfterClose = ads->InterstitialLoadTimer();
        };
        AdMediation::InterstitialEvents().onAdHidden.Add(capture);
        AdMediation::InterstitialEvents().onAdDisplayFailed.Add(capture);
        // Both formats write the same field, so it holds the value of whichever closed last.
        auto rewarded = [this](const std::string&, auto&&...) { timerAfterClose = ads->RewardedLoadTimer(); };
        AdMediation::RewardedEvents().onAdHidden.Add(rewarded);
        AdMediation::RewardedEvents().onAdDisplayFailed.Add(rewarded);
    }

    float timerAfterClose = 0;
    Node* button = nullptr;
    AdService* ads = nullptr;
    std::shared_ptr<Analytics> analytics;
    std::shared_ptr<TestKeys> keys;
};

// The "<missing>" result keeps an absent parameter apart from one that was sent with an empty
// string.
std::string ParamString(const AnalyticsStandIn::Entry& e, std::string_view name) {
    for (const auto& p : e.parameters)
        if (p.name == name) return p.stringValue;
    return "<missing>";
}
}  // namespace

TEST_F(AdServiceTest, StartQueuesTheFirstInterstitialAndLeavesRewardedIdle) {
    Start();
    EXPECT_FLOAT_EQ(ads->InterstitialLoadTimer(), AdService::QueueNow);
    // Rewarded adverts load on request only, so start-up leaves this timer idle, and the load
    // counter is still 0 once the interstitial is ready.
    EXPECT_EQ(ads->RewardedLoadTimer(), -AdService::M);
    EXPECT_FALSE(button->ActiveSelf());
    EXPECT_TRUE(RunUntil([this] { return ads->InterstitialReady(); }, 3));
    EXPECT_EQ(ads->InterstitialLoadTimer(), AdService::M);
    EXPECT_FALSE(ads->RewardedReady());
    EXPECT_EQ(AdMediationStandIn::Counters().rewardedLoads, 0);
}

TEST_F(AdServiceTest, FailedLoadsBackOffFromTwoToSixtyFourSeconds) {
    settings.ads.loadFailures = 8;
    Start();
    // The waits before the eighth failure add up to 2+4+8+16+32+64+64 = 190 s, well inside the
    // limit of 400. The 0.05 s step needs far fewer frames for this than 60 per second would.
    ASSERT_TRUE(RunUntil([&] { return ads->InterstitialLoadFailCount() == 8; }, 400, 0.05));
    std::vector<std::string> failures;
    for (const LogLine& l : logs)
        if (l.message.rfind("Interstitial Load Failed: ", 0) == 0) failures.push_back(l.message);
    // The wait is 2 to the power of the failure count, held at 64: the sixth failure gives 64, and
    // the seventh gives 64 again instead of 128.
    EXPECT_EQ(failures, (std::vector<std::string>{
                            "Interstitial Load Failed: 1 t=2", "Interstitial Load Failed: 2 t=4",
                            "Interstitial Load Failed: 3 t=8", "Interstitial Load Failed: 4 t=16",
                            "Interstitial Load Failed: 5 t=32", "Interstitial Load Failed: 6 t=64",
                            "Interstitial Load Failed: 7 t=64", "Interstitial Load Failed: 8 t=64"}));
    // The ninth load fills; the poll resets the count.
    ASSERT_TRUE(RunUntil([this] { return ads->InterstitialReady(); }, 70, 0.05));
    EXPECT_EQ(ads->InterstitialLoadFailCount(), 0);
}

TEST_F(AdServiceTest, OfflineLoadsRetryEveryTwoSecondsWithoutAskingTheSdk) {
    settings.reachability = NetworkReachability::NotReachable;
    Start();
    ads->LoadRewarded();
    Frames(60 * 9);  // 9 s offline
    // Being offline does not raise the count beyond 1, so the wait stays at 2 s instead of
    // doubling with each try.
    EXPECT_EQ(ads->RewardedLoadFailCount(), 1);
    EXPECT_EQ(AdMediationStandIn::Counters().rewardedLoads + AdMediationStandIn::Counters().interstitialLoads,
              0);
    // The same line, with the same count, is logged at each try. Tries 2 s apart give at least
    // four within 9 s.
    EXPECT_GE(std::count_if(logs.begin(), logs.end(),
                            [](const LogLine& l) { return l.message == "Rewarded Load Failed: 1 t=2"; }),
              4);

    ReachabilityStandIn::Set(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(RunUntil([this] { return ads->RewardedReady() && ads->InterstitialReady(); }, 10));
}

TEST_F(AdServiceTest, LoadRewardedWhileReadyOrLoadingChangesNothing) {
    // The load has to last longer than a frame, or the loading state could not be observed below.
    settings.ads.loadSeconds = 0.5;
    Start();
    ads->LoadRewarded();
    EXPECT_FLOAT_EQ(ads->RewardedLoadTimer(), AdService::QueueNow);
    // One update hands the queued load to the SDK, which takes the timer from QueueNow to 0.
    Frame();
    ASSERT_EQ(ads->RewardedLoadTimer(), 0);  // loading
    ads->LoadRewarded();
    EXPECT_EQ(ads->RewardedLoadTimer(), 0);
    ASSERT_TRUE(RunUntil([this] { return ads->RewardedReady(); }, 3));
    ads->LoadRewarded();
    EXPECT_EQ(ads->RewardedLoadTimer(), AdService::M);
    // Three requests, made while idle, loading and ready, led to a single load.
    EXPECT_EQ(AdMediationStandIn::Counters().rewardedLoads, 1);
}

TEST_F(AdServiceTest, LoadRewardedCutsARemainingBackOff) {
    settings.ads.loadFailures = 1;
    Start();
    ads->LoadRewarded();
    // The first load of either format fails: the rewarded one goes first and holds the other.
    ASSERT_TRUE(RunUntil([this] { return ads->RewardedLoadFailCount() == 1; }, 3));
    // The back-off after a first failure is 2 s; the margin allows for time that passed before the
    // condition was checked.
    EXPECT_GT(ads->RewardedLoadTimer(), 1.9f);
    ads->LoadRewarded();
    EXPECT_FLOAT_EQ(ads->RewardedLoadTimer(), AdService::QueueNow);
}

TEST_F(AdServiceTest, RewardedLoadsHoldTheInterstitialCountdown) {
    settings.ads.loadFailures = 1;
    settings.ads.loadSeconds = 5;
    Start();
    // The interstitial's first load fails: it is queued with 2 s of back-off.
    ASSERT_TRUE(RunUntil([this] { return ads->InterstitialLoadFailCount() == 1; }, 10));
    ads->LoadRewarded();
    // Read with no frame since the request, so it is the exact value the countdown was stopped at.
    const float queued = ads->InterstitialLoadTimer();
    Frames(60 * 4);  // the rewarded load is queued, then outstanding for 5 s
    EXPECT_GT(ads->RewardedLoadTimer(), -AdService::L);
    EXPECT_LE(ads->RewardedLoadTimer(), 0);
    // Four seconds have passed, more than the 2 s back-off, so without the hold the interstitial
    // would have left the queue by now.
    EXPECT_FLOAT_EQ(ads->InterstitialLoadTimer(), queued);
    // Once the rewarded advert is ready the interstitial counts down again.
    ASSERT_TRUE(RunUntil([this] { return ads->RewardedReady(); }, 10));
    Frame();
    EXPECT_LT(ads->InterstitialLoadTimer(), queued);
}

TEST_F(AdServiceTest, InterstitialShowReportsRevenueAndOneClick) {
    Start();
    ASSERT_TRUE(RunUntil([this] { return ads->InterstitialReady(); }, 3));
    RoutineHandle show = Show(ads->CoShowInterstitial("between_levels"));
    // Already true before any frame has run: starting the routine carries it up to its first wait.
    EXPECT_TRUE(ads->Playing());
    Frame();
    // The two clicks fall in different frames of the same show, yet one click event is expected.
    // Clicks are counted per impression.
    AdMediationStandIn::ClickShow();
    Frame();
    AdMediationStandIn::ClickShow();
    ASSERT_TRUE(RunUntil([&] { return !Running(show); }, 3));
    EXPECT_FALSE(ads->Playing());
    EXPECT_TRUE(ads->LastAdShown());
    EXPECT_FLOAT_EQ(TimerAfterClose(), AdService::QueueNow);
    EXPECT_EQ(AdMediationStandIn::CurrentShow().placement, "between_levels");
    // Gives the analytics one more update before the sent events are counted.
    Frame();
    ASSERT_EQ(SentCount("zl_ad_click"), 1);
    for (const auto& e : AnalyticsStandIn::Entries()) {
        if (e.event == "zl_ad_click") {
            EXPECT_EQ(ParamString(e, "placement"), "interstitial");
        }
    }
    // One revenue report per impression (the banner reports its own).
    EXPECT_EQ(std::count_if(AnalyticsStandIn::Entries().begin(), AnalyticsStandIn::Entries().end(),
                            [](const AnalyticsStandIn::Entry& e) {
                                // Filtered by placement, since the banner sends zl_revenue too and
                                // would otherwise disturb the count.
                                return e.event == "zl_revenue" &&
                                       ParamString(e, "placement") == "interstitial";
                            }),
              1);
}

TEST_F(AdServiceTest, ZeroRevenueReportsNothing) {
    settings.ads.revenue = 0;
    Start();
    ASSERT_TRUE(RunUntil([this] { return ads->InterstitialReady(); }, 3));
    RoutineHandle show = Show(ads->CoShowInterstitial(""));
    ASSERT_TRUE(RunUntil([&] { return !Running(show); }, 3));
    Frame();
    // Counted without a placement filter, so the banner must not report a zero amount either.
    EXPECT_EQ(SentCount("zl_revenue"), 0);
}

TEST_F(AdServiceTest, ShowsWhileNotReadyEndAtOnce) {
    // A load of 10 s keeps both formats from being ready when the shows are asked for.
    settings.ads.loadSeconds = 10;
    Start();
    RoutineHandle interstitial = Show(ads->CoShowInterstitial(""));
    // No frame has run since the call, so the routine ended within StartRoutine itself.
    EXPECT_FALSE(Running(interstitial));
    EXPECT_FALSE(ads->LastAdShown());
    RoutineHandle rewarded = Show(ads->CoShowRewarded());
    EXPECT_FALSE(Running(rewarded));
    EXPECT_FALSE(ads->LastRewardedReceived());
    Frame();
    EXPECT_EQ(SentCount("zl_interstitial_not_ready"), 1);
    // The one entry is the interstitial's event; the refused rewarded show sends none.
    EXPECT_EQ(AnalyticsStandIn::Entries().size(), 1u);
}

TEST_F(AdServiceTest, DisplayFailureQueuesTheFormatAgainAndReportsAnError) {
    settings.ads.displayFailures = 1;
    Start();
    ASSERT_TRUE(RunUntil([this] { return ads->InterstitialReady(); }, 3));
    RoutineHandle show = Show(ads->CoShowInterstitial(""));
    ASSERT_TRUE(RunUntil([&] { return !Running(show); }, 3));
    EXPECT_FALSE(ads->LastAdShown());
    // A failed display uses the advert up: the format is queued again at once, with no back-off.
    EXPECT_FLOAT_EQ(TimerAfterClose(), AdService::QueueNow);
    Frame();
    ASSERT_EQ(SentCount("zl_error"), 1);
    for (const auto& e : AnalyticsStandIn::Entries()) {
        if (e.event == "zl_error") {
            EXPECT_EQ(ParamString(e, "arg"), "AddService.InterstitialDisplayFailed");
        }
    }
}

TEST_F(AdServiceTest, RewardedShowGoesIdleWhenGrantedAndQueuesAgainWhenNot) {
    for (bool granted : {true, false}) {
        SCOPED_TRACE(granted ? "granted" : "not granted");
        settings.ads.rewardGranted = granted;
        AdMediationStandIn::Configure(settings.ads);
        if (!ads->Ready()) Start();
        // Asked for in both passes: the timer is idle after start-up, and idle again after the
        // granted show of the first pass.
        ads->LoadRewarded();
        ASSERT_TRUE(RunUntil([this] { return ads->RewardedReady(); }, 3));
        RoutineHandle show = Show(ads->CoShowRewarded());
        ASSERT_TRUE(RunUntil([&] { return !Running(show); }, 3));
        EXPECT_TRUE(ads->LastAdShown());
        // Shown and rewarded are separate results: LastAdShown is true in both passes, and only
        // this one follows the grant.
        EXPECT_EQ(ads->LastRewardedReceived(), granted);
        // A granted reward leaves the format idle until the next LoadRewarded. Without a grant it
        // is queued straight away, so that the player can try again.
        if (granted)
            EXPECT_EQ(TimerAfterClose(), -AdService::M);
        else
            EXPECT_FLOAT_EQ(TimerAfterClose(), AdService::QueueNow);
    }
}

TEST_F(AdServiceTest, AnAdvertThatNeverClosesIsLeftThroughTheEmergencyButton) {
    settings.ads.neverCloses = true;
    Start();
    ASSERT_TRUE(RunUntil([this] { return ads->InterstitialReady(); }, 3));
    RoutineHandle show = Show(ads->CoShowInterstitial(""));
    // 240 frames are 4 s, still too early for the button. The 61 frames that follow bring the
    // total to 301, just past 5 s.
    Frames(60 * 4);
    EXPECT_TRUE(ads->Playing());
    EXPECT_FALSE(ads->AnyVisible());
    Frames(61);
    ASSERT_TRUE(ads->AnyVisible());
    EXPECT_TRUE(Running(show));

    // A second show while the first plays changes nothing and keeps the button.
    RoutineHandle second = Show(ads->CoShowInterstitial(""));
    EXPECT_FALSE(Running(second));
    EXPECT_TRUE(ads->Playing());
    EXPECT_TRUE(ads->AnyVisible());

    ads->emergencyNextButton->Press();
    EXPECT_FALSE(ads->AnyVisible());
    // Press hides the button at once, but the show routine needs another frame to notice and end.
    Frame();
    EXPECT_FALSE(Running(show));
    EXPECT_TRUE(ads->LastAdShown());
    EXPECT_FALSE(ads->Playing());
    EXPECT_EQ(ads->InterstitialLoadTimer(), AdService::M);  // the emergency exit leaves the timer
}

TEST_F(AdServiceTest, CountryCodesOfChinaSetTheFlag) {
    struct Case {
        const char* code;
        bool china;
    };
    for (Case c :
         {Case{"cn", true}, Case{"CHN", true}, Case{"China", true}, Case{"", false}, Case{"US", false}}) {
        SCOPED_TRACE(c.code);
        AdMediationStandIn::Reset();
        settings.ads.countryCode = c.code;
        Node* node = world->CreateNode("Ads");
        AdService* service = node->AddComponent<AdService>();
        ApplySettings();
        // This service is separate from the fixture's ads and gets no ManualUpdate here; readiness
        // and the flag both come from CoStart.
        service->StartRoutine(service->CoStart(nullptr, analytics, keys));
        ASSERT_TRUE(RunUntil([service] { return service->Ready(); }, 2));
        EXPECT_EQ(service->IsInChina(), c.china);
        world->Destroy(node);
    }
}

TEST_F(AdServiceTest, BannerShowsOnItsFirstLoadAndReportsOneClickPerImpression) {
    // The refresh after 2 s supplies the second impression that the later click needs.
    settings.ads.bannerRefreshSeconds = 2;
    Start();
    ASSERT_TRUE(RunUntil([this] { return AdMediationStandIn::BannerVisible(keys->banner); }, 2));
    EXPECT_EQ(AdMediationStandIn::BannerBackground(keys->banner).a, 0.75f);
    AdMediationStandIn::ClickBanner(keys->banner);
    // A second click on the same impression, which must not be reported.
    AdMediationStandIn::ClickBanner(keys->banner);
    Frames(2);
    EXPECT_EQ(SentCount("zl_ad_click"), 1);
    // The refresh is a new impression (revenue paid), so the next click counts again.
    ASSERT_TRUE(RunUntil([] { return AdMediationStandIn::Counters().bannerImpressions == 2; }, 3));
    Frame();
    AdMediationStandIn::ClickBanner(keys->banner);
    Frames(2);
    EXPECT_EQ(SentCount("zl_ad_click"), 2);

    ads->HideBanner();
    // Hiding is carried out by the next update, so one frame has to pass before the check.
    Frame();
    EXPECT_FALSE(AdMediationStandIn::BannerVisible(keys->banner));
}

TEST_F(AdServiceTest, HideBannerBeforeStartUpEndsTakesEffectOnTheFirstUpdate) {
    // Initialisation takes half a second, so HideBanner is called while CoStart is still waiting.
    // Start cannot be used here because it returns only after that wait.
    settings.ads.initializeSeconds = 0.5;
    settings.ads.loadSeconds = 0;
    ApplySettings();
    ads->StartRoutine(ads->CoStart(nullptr, analytics, keys));
    ads->HideBanner();
    ASSERT_TRUE(RunUntil([this] { return ads->Ready(); }, 2));
    // Half a second of frames in which a banner that loads at once would have appeared if the
    // early request had been lost.
    Frames(30);
    EXPECT_FALSE(AdMediationStandIn::BannerVisible(keys->banner));
}

TEST_F(AdServiceTest, FormatsWithoutAnAdUnitAreOff) {
    // Must come before Start, which hands the keys to the service.
    keys->banner.clear();
    keys->rewarded.clear();
    Start();
    // Calls on a format that is off have to pass without effect: the rewarded timer stays idle and
    // no load is counted.
    ads->HideBanner();
    ads->LoadRewarded();
    ASSERT_TRUE(RunUntil([this] { return ads->InterstitialReady(); }, 3));
    EXPECT_EQ(ads->RewardedLoadTimer(), -AdService::M);
    EXPECT_EQ(AdMediationStandIn::Counters().rewardedLoads, 0);
    EXPECT_EQ(AdMediationStandIn::Counters().bannerImpressions, 0);
}

TEST_F(AdServiceTest, InitialisationFailures) {
    // One that throws is logged and the service goes on without events.
    settings.ads.initializeThrows = true;
    // Start also asserts that Ready is reached, so the exception does not keep start-up from
    // finishing.
    Start();
    EXPECT_TRUE(Logged("initialisation failed", LogLevel::Exception));
    Frames(120);
    // The timer stays at the loading value after 2 s and the SDK has counted no load: without
    // events no outcome arrives to move it on.
    EXPECT_EQ(ads->InterstitialLoadTimer(), 0);
    EXPECT_EQ(AdMediationStandIn::Counters().interstitialLoads, 0);

    // One that never reports itself initialised leaves the service not ready.
    settings.ads.initializeThrows = false;
    settings.ads.neverInitializes = true;
    ApplySettings();
    AdService* stuck = world->CreateNode("Stuck")->AddComponent<AdService>();
    stuck->StartRoutine(stuck->CoStart(nullptr, analytics, keys));
    Frames(120);
    EXPECT_FALSE(stuck->Ready());
    stuck->LoadRewarded();
    stuck->ManualUpdate();
    // While the service is not ready an update leaves the request queued: the timer keeps QueueNow
    // and no load reaches the SDK.
    EXPECT_FLOAT_EQ(stuck->RewardedLoadTimer(), AdService::QueueNow);
    EXPECT_EQ(AdMediationStandIn::Counters().rewardedLoads, 0);
}
