#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/crash_handler.h"
#include "engine/core/routine_scheduler.h"
#include "engine/platform/desktop/reachability_stand_in.h"
#include "engine/platform/display.h"
#include "engine/render/render_quality.h"
#include "engine/ui/button.h"
#include "services/hypercasual/ad_service.h"
#include "services/hypercasual/adjust_wrapper.h"
#include "services/hypercasual/analytics.h"
#include "services/hypercasual/cpi_test_kit.h"
#include "services/hypercasual/system_service.h"
#include "services/hypercasual/vibrator.h"
#include "services/zenlo/ad_keys.h"
#include "tests/services/service_test_world.h"

using namespace Zenlo;
using namespace Zenlo::HyperCasual;

namespace {
// Registered in SetUp as the key set in use. The event tokens differ from one another so that a
// test can tell from the attribution record which call produced which entry.
struct ProductKeys : AdKeys {
    std::string MaxInterstitialAdUnitId() const override { return "1111111111111111"; }
    std::string MaxRewardedAdUnitId() const override { return "2222222222222222"; }
    std::string AdjustAppToken() const override { return "abcdefghijk1"; }
    std::string AdjustLevelEndEventToken() const override { return "lvlend"; }
    std::string AdjustLevelLoopEventToken() const override { return "lvloop"; }
    std::string AdjustSessionStartEventToken() const override { return "sessio"; }
};

// Returns a pointer into the entry's own parameter list, or null when no parameter has that name.
// It is valid just as long as the entry is, and on duplicate names the first one wins.
const AnalyticsParameter* FindParam(const AnalyticsStandIn::Entry& e, std::string_view name) {
    for (const auto& p : e.parameters)
        if (p.name == name) return &p;
    return nullptr;
}

// Holds raw pointers to components that the world owns. They are null until Start has run, and a
// test that calls Restart must call Start again before using them.
class SystemServiceTest : public ServiceTestWorld {
protected:
    // The base set-up comes first because the world and settings it prepares are changed here.
    // Registrations are cleared before ProductKeys goes in, so keys left by another test cannot
    // take its place.
    void SetUp() override {
        ServiceTestWorld::SetUp();
        AdKeys::ClearRegistrations();
        AdKeys::RegisterDerived<ProductKeys>();
        Display::Reset();
        // These durations are long enough for a test to step into the middle of an advert or of
        // the attribution wait. Tests that need other values overwrite them and apply the settings
        // again before Start.
        settings.ads.showSeconds = 2;
        settings.attribution.attributionSeconds = 3;
        ApplySettings();
    }
    // Undoes the process-wide state (keys, display, current render quality) before the base class
    // takes its own part down. Left in place, it would leak into the next test of the same
    // process.
    void TearDown() override {
        AdKeys::ClearRegistrations();
        Display::Reset();
        RenderQuality::SetCurrent(nullptr);
        ServiceTestWorld::TearDown();
    }

    /// The scene as the game has it (service with its ad service, the CPI kit with its attribution
    /// wrapper), then ManualStart and the start-up routine to its end.
    void Start(double startSeconds = 5) {
        Node* root = world->CreateNode("SystemService");
        service = root->AddComponent<SystemService>();
        service->resolutionSettings.urpAssets.emplace_back(std::make_shared<RenderQuality>());
        ads = world->CreateNode("AdService", root)->AddComponent<AdService>();
        ads->emergencyNextButton =
            world->CreateNode("EmergencyNextButton", ads->node())->AddComponent<Button>();
        // The links between components are set by hand, as a scene file would do it, and must be
        // in place before ManualStart.
        service->adService = ads;
        Node* kitNode = world->CreateNode("CpiKit");
        kit = kitNode->AddComponent<CpiTestKit>();
        kit->adjust = world->CreateNode("Adjust", kitNode)->AddComponent<AdjustWrapper>();
        Frame();  // the kit starts on its first frame
        // The two entries give the draw its groups: indexes 0 and 1 come back as the user
        // properties test_group_0 and test_group_1. The second has a single choice, so its outcome
        // is fixed.
        service->ManualStart(kit, {AbTestEntry(0, "LevelLoop", {"a", "b"}), AbTestEntry(1, "Color", {"red"})},
                             nullptr);
        // The service's firebase pointer being set marks the end of the start-up routine. A failed
        // assertion here returns from Start alone and the test body carries on, so the limit must
        // be longer than the slowest start-up the test sets up.
        ASSERT_TRUE(RunUntil([this] { return service->firebase != nullptr; }, startSeconds));
    }

    /// A new process over the same data folder and store.
    void Restart() {
        // Replacing the world destroys the old nodes, so service, ads and kit dangle until the
        // next Start. Preferences and files are left alone, since they are what the next launch is
        // meant to find.
        world = std::make_unique<World>();
        // Callbacks still queued by the old world must not run in the new one.
        MainThreadQueue::Clear();
        AdMediationStandIn::Reset();
        AttributionStandIn::Reset();
        AnalyticsStandIn::ResetRecord();
        ApplySettings();
    }

    const AnalyticsStandIn::Entry* FindSent(std::string_view name) const {
        for (const auto& e : AnalyticsStandIn::Entries())
            if (e.event == name) return &e;
        return nullptr;
    }

    /// Runs a routine of the service to its end; false if it did not end within `seconds`.
    bool Run(Routine routine, double seconds = 10) {
        // The routine is started on the service and then polled through its handle. Capturing the
        // handle by reference is fine because RunUntil returns before it goes out of scope.
        RoutineHandle handle = service->StartRoutine(std::move(routine));
        return RunUntil([&] { return !world->Routines().IsRunning(handle); }, seconds);
    }

    SystemService* service = nullptr;
    AdService* ads = nullptr;
    CpiTestKit* kit = nullptr;
};
}  // namespace

TEST_F(SystemServiceTest, StartUpTakesTheKitsServicesAndSendsUserPropertiesFirst) {
    Start();
    EXPECT_EQ(kit->state(), CpiTestKit::State::Released);
    // After the release the kit no longer holds an analytics object, and its attribution wrapper
    // now belongs to the service. Code running after start-up must go through the service.
    EXPECT_EQ(kit->analytics(), nullptr);
    EXPECT_FALSE(kit->adjust);  // moved out of the kit
    EXPECT_TRUE(service->adjust);
    EXPECT_TRUE(ads->Ready());
    Frame();
    // Events queued since the kit's start wait for the gateway; the user properties go first.
    const std::vector<std::string> names = SentNames();
    // Guards the begin() + 5 below and the fixed indexes 2 and 4 after it. It has to be an ASSERT,
    // as going on with fewer entries would read past the end.
    ASSERT_GE(names.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
              (std::vector<std::string>{"property:test_group_0", "property:test_group_1", "zl_first_open",
                                        "zl_session_start", "zl_first_open"}));
    // The kit's first open carries the version, the service's the install time.
    EXPECT_NE(FindParam(AnalyticsStandIn::Entries()[2], "version"), nullptr);
    // Two events share the name zl_first_open, so they are told apart by position: index 2 is the
    // kit's and index 4 the service's.
    const AnalyticsParameter* install = FindParam(AnalyticsStandIn::Entries()[4], "install_time");
    ASSERT_NE(install, nullptr);
    EXPECT_GT(install->longValue, 0);
    EXPECT_EQ(install->longValue % 1000000, 0);
    EXPECT_TRUE(Logged("SystemService.ManualStart: refreshRate=60", LogLevel::Info));
    EXPECT_EQ(Time::TargetFrameRate(), 60);
}

// Plays three launches over one data folder: the first ends before analytics answers, the second
// sends the first-open events, and the third must not repeat them.
TEST_F(SystemServiceTest, FirstOpenIsRecordedOnlyOnceItsEventIsOut) {
    // The analytics service answers late and the player quits before it does.
    settings.analytics.dependencyCheckSeconds = 5;
    ApplySettings();
    Start();
    // Twelve frames are far short of the 5 s check, so the events are still queued when this
    // launch ends.
    Frames(12);
    ASSERT_EQ(SentCount("zl_first_open"), 0);
    ASSERT_TRUE(Prefs::HasKey(SystemService::SaveDataKey));  // the record with the AB draw is stored
    // Taken in the first launch and compared with the value sent in the second. It shows that the
    // late event reports the original install and not the launch that finally sent it.
    const int64_t installTime = SystemService::GetInstallTimestamp();

    settings.analytics.dependencyCheckSeconds = 0;
    Restart();
    Start();
    Frame();
    EXPECT_EQ(SentCount("zl_first_open"), 2);  // the kit's and the service's
    const AnalyticsStandIn::Entry* first = nullptr;
    // The kit's event has the same name but no install_time, so the parameter picks out the
    // service's event.
    for (const auto& e : AnalyticsStandIn::Entries())
        if (e.event == "zl_first_open" && FindParam(e, "install_time")) first = &e;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(FindParam(*first, "install_time")->longValue, installTime);

    // The second launch got its events out, so now they count as recorded. The session start still
    // goes out, which proves that analytics is running and the zero above it is no accident.
    Restart();
    Start();
    Frame();
    EXPECT_EQ(SentCount("zl_first_open"), 0);
    EXPECT_EQ(SentCount("zl_session_start"), 1);
}

TEST_F(SystemServiceTest, AnalyticsStartsWhenTheAdSdkNeverInitialises) {
    settings.ads.neverInitializes = true;
    ApplySettings();
    // Start-up waits 10 s for the mediation SDK before it goes on without it. The usual limit of 5
    // s would fail here, hence 15.
    Start(15);
    EXPECT_TRUE(Logged("AdService: the ad mediation SDK has not initialised within 10 s", LogLevel::Error));
    EXPECT_FALSE(ads->Ready());
    service->OnLevelStart(true);
    Frame();
    EXPECT_EQ(SentCount("zl_session_start"), 1);
    EXPECT_EQ(SentCount("level_start"), 1);
    // An empty queue together with the counts above means that the events were sent and are not
    // waiting for the advert side.
    EXPECT_EQ(service->analytics->QueuedCount(), 0u);
}

TEST_F(SystemServiceTest, AnAnalyticsCheckThatNeverAnswersIsGivenUp) {
    // Longer than any test runs, so the check never answers. Start still ends within its 5 s
    // because start-up does not wait for the answer.
    settings.analytics.dependencyCheckSeconds = 1e9;
    ApplySettings();
    Start();
    service->OnLevelStart(true);
    EXPECT_GT(service->analytics->QueuedCount(), 0u);
    // The queue holds its events until the wait of 10 s runs out and is then emptied. The limit of
    // 12 s leaves room for that.
    ASSERT_TRUE(RunUntil([this] { return service->analytics->QueuedCount() == 0; }, 12));
    EXPECT_TRUE(
        Logged("FirebaseWrapper: the dependency check has not answered within 10 s", LogLevel::Error));
    service->OnLevelStart(true);
    EXPECT_EQ(service->analytics->QueuedCount(), 0u);  // dropped, not piled up
}

TEST_F(SystemServiceTest, ChinaMakesTheAnalyticsGatewayADummy) {
    // The country code arrives through the advert settings, so it must be applied before Start for
    // the service to choose its gateway by it.
    settings.ads.countryCode = "cn";
    ApplySettings();
    Start();
    EXPECT_TRUE(ads->IsInChina());
    Frames(10);
    EXPECT_TRUE(AnalyticsStandIn::Entries().empty());
    service->OnLevelStart(true);
    Frame();
    EXPECT_TRUE(AnalyticsStandIn::Entries().empty());
    // Nothing was sent and nothing is queued: the dummy discards events at once, so they cannot
    // pile up over a long session.
    EXPECT_EQ(service->analytics->QueuedCount(), 0u);
}

// Sets the play time and the timer so that a review and an interstitial are both due, then runs
// the same routine twice. The first pass spends its turn on the review, and the stored
// reviewRequested flag sends the second to the advert.
TEST_F(SystemServiceTest, TheReviewPromptReplacesTheInterstitialOnce) {
    Start();
    service->saveData->totalPlayTime = 1300;
    service->interstitialTimer = 40;
    // The interstitial is made ready first. Otherwise a missing advert could explain the zero
    // shows after the first pass.
    ASSERT_TRUE(RunUntil([this] { return service->InterstitialReady(); }, 3));

    ASSERT_TRUE(Run(service->CoTryShowInterstitial(30, std::nullopt)));
    EXPECT_EQ(ReviewStandIn::LaunchedCount(), 1);
    EXPECT_TRUE(service->saveData->reviewRequested);
    EXPECT_FALSE(service->LastInterstitialShown());
    EXPECT_EQ(AdMediationStandIn::Counters().interstitialShows, 0);
    Frame();
    EXPECT_EQ(SentCount("zl_store_review"), 1);
    EXPECT_TRUE(Logged("StoreReview: 13", LogLevel::Info));
    EXPECT_TRUE(Logged("CoAndroidReview end : NoError", LogLevel::Info));

    // The next pass shows the interstitial and resets the timer.
    ASSERT_GE(service->interstitialTimer, 30);
    ASSERT_TRUE(Run(service->CoTryShowInterstitial(30, std::nullopt)));
    EXPECT_EQ(AdMediationStandIn::Counters().interstitialShows, 1);
    EXPECT_TRUE(service->LastInterstitialShown());
    // The timer starts again from zero at the show. The small margin allows for frames that pass
    // before the routine is seen to end.
    EXPECT_LT(service->interstitialTimer, 0.1f);
    EXPECT_EQ(ReviewStandIn::LaunchedCount(), 1);
}

TEST_F(SystemServiceTest, AFailedShowKeepsTheTimerRunning) {
    // One show fails although the advert is loaded. Since the player saw nothing, the interval
    // must not start over.
    settings.ads.displayFailures = 1;
    ApplySettings();
    Start();
    ASSERT_TRUE(RunUntil([this] { return service->InterstitialReady(); }, 3));
    // Just above the interval of 30, so the routine does try to show. A reset would drop the value
    // near zero, and a result of 31 or more rules that out.
    service->interstitialTimer = 31;
    ASSERT_TRUE(Run(service->CoTryShowInterstitial(30, std::nullopt)));
    EXPECT_FALSE(service->LastInterstitialShown());
    EXPECT_GE(service->interstitialTimer, 31);

    // Not ready at all: the same.
    service->interstitialTimer = 31;
    ASSERT_TRUE(Run(service->CoTryShowInterstitial(30, std::nullopt)));
    EXPECT_FALSE(service->LastInterstitialShown());
    EXPECT_GE(service->interstitialTimer, 31);
}

// With adverts of 3 s, stepping 120 frames (2 s) lands inside the show. Play time, level time and
// the interstitial timer must all stand still until it closes.
TEST_F(SystemServiceTest, NothingCountsWhileAnAdvertPlays) {
    settings.ads.showSeconds = 3;
    ApplySettings();
    Start();
    ASSERT_TRUE(RunUntil([this] { return service->InterstitialReady(); }, 3));
    service->OnLevelStart(false);
    Frames(30);
    // Exactly the interval passed below. The advert does play, so a timer equal to the interval is
    // enough.
    service->interstitialTimer = 30;
    const double played = service->saveData->totalPlayTime;
    const float level = service->LevelTime();
    RoutineHandle show = service->StartRoutine(service->CoTryShowInterstitial(30, std::nullopt));
    Frames(60 * 2);
    EXPECT_TRUE(service->AdPlaying());
    // Compared for exact equality, so not even the frame in which the advert opens may add its
    // time.
    EXPECT_EQ(service->saveData->totalPlayTime, played);
    EXPECT_EQ(service->LevelTime(), level);
    EXPECT_EQ(service->InterstitialTimer(), 30);
    // About 1 s of the advert is left, well inside this limit. The next frame must count again,
    // which shows that the pause is lifted.
    ASSERT_TRUE(RunUntil([&] { return !world->Routines().IsRunning(show); }, 3));
    Frame();
    EXPECT_GT(service->saveData->totalPlayTime, played);
    EXPECT_GT(service->LevelTime(), level);
}

TEST_F(SystemServiceTest, OfflineTheGameGoesOn) {
    settings.reachability = NetworkReachability::NotReachable;
    ApplySettings();
    Start();
    service->LoadRewarded();
    for (int level = 0; level < 3; ++level) {
        service->OnLevelStart(true);
        Frames(60 * 3);
        service->OnLevelEnd(true);
        // The limit of 1 s is the point of this check: without a network the routine has to give
        // up quickly and not keep the player waiting for an advert between levels.
        ASSERT_TRUE(Run(service->CoTryShowInterstitial(30, std::nullopt), 1));
        service->OnLevelLoop();
    }
    EXPECT_FALSE(service->InterstitialReady());
    // The rewarded format retries every 2 s and, queued, holds the interstitial's countdown.
    EXPECT_EQ(ads->RewardedLoadFailCount(), 1);
    EXPECT_EQ(AdMediationStandIn::Counters().interstitialLoads + AdMediationStandIn::Counters().rewardedLoads,
              0);
    EXPECT_EQ(SentCount("level_end"), 3);

    ReachabilityStandIn::Set(NetworkReachability::ReachableViaLocalAreaNetwork);
    // Nothing is restarted or asked for again by the test. The service's own retries have to pick
    // up the connection and load both formats.
    EXPECT_TRUE(RunUntil([this] { return service->InterstitialReady() && service->RewardedReady(); }, 10));
}

TEST_F(SystemServiceTest, LevelEventsCarryTheirTimes) {
    Start();
    service->OnLevelStart(true);
    // Thirty frames of 0.1 s make a level time of 3.0 s and an average of 3.0 / 30 = 0.1 s per
    // frame. The log line below gives that average in milliseconds, as 100.00.
    Frames(30, 0.1);
    service->OnLevelEnd(true);
    service->OnLevelFail(true);
    // Passing false keeps the event out of analytics, which the zero count below confirms. The
    // calls with true do send theirs.
    service->OnPastLevelEnd(false);
    Frame();
    const auto& entries = AnalyticsStandIn::Entries();
    // Throws when the event is missing, so the test fails with its name and no null needs checking
    // at the uses.
    auto find = [&](std::string_view name) -> const AnalyticsStandIn::Entry& {
        for (const auto& e : entries)
            if (e.event == name) return e;
        throw std::runtime_error("missing event " + std::string(name));
    };
    EXPECT_NE(FindParam(find("level_start"), "total_play_time"), nullptr);
    const AnalyticsStandIn::Entry& end = find("level_end");
    ASSERT_EQ(end.parameters.size(), 3u);
    EXPECT_NEAR(end.parameters[0].doubleValue, 3.0, 1e-3);  // level_time
    EXPECT_NEAR(end.parameters[1].doubleValue, 0.1, 1e-4);  // avg_frame_time: seconds per frame
    EXPECT_EQ(end.parameters[2].name, "total_play_time");
    EXPECT_EQ(find("zl_level_fail").parameters.size(), 3u);
    EXPECT_EQ(SentCount("zl_past_level_end"), 0);
    EXPECT_TRUE(Logged("LevelEnd: t=3.000 avgFrameTime=100.00", LogLevel::Info));

    // The attribution wrapper heard the level end and the failure, each as a level end (no loop).
    std::vector<std::string> tokens;
    // The record holds other kinds of entry as well, so only the tokens of real events are
    // gathered, in sending order.
    for (const auto& e : AttributionStandIn::Entries())
        if (e.kind == "event") tokens.push_back(e.token);
    EXPECT_EQ(tokens, (std::vector<std::string>{"sessio", "lvlend", "lvlend"}));
}

// The level fails before a frame has passed, so time and frame count are both zero. A plain
// division would give NaN; the log must read 0.00.
TEST_F(SystemServiceTest, ALevelOfNoFramesLogsAZeroAverage) {
    Start();
    service->OnLevelStart(false);
    service->OnLevelFail(false);
    EXPECT_TRUE(Logged("LevelFail: t=0.000 avgFrameTime=0.00", LogLevel::Info));
}

TEST_F(SystemServiceTest, QualityIsCheckedWithinALongLevelAndAtTheNextStart) {
    // Posed before Start because the resolution is set during start-up. Going from 400 to 250 dpi
    // gives 1080 * 250 / 400 = 675, and the width expected below is the next even number, 676.
    Display::Pose(1080, 2340, 400, 60);
    Start();
    EXPECT_EQ(Display::Width(), 676);  // the default 250 dpi applied at start
    service->OnLevelStart(false);
    // Nine seconds in one level with no new start, so a measured prevFps can only come from the
    // check inside the level.
    Frames(60 * 9);
    EXPECT_NEAR(service->saveData->prevFps, 60, 0.5);  // the in-level check ran
    service->OnLevelStart(false);
    // The second start logs the time of the level it replaces, here the 540 frames of 1/60 s.
    EXPECT_TRUE(Logged("LevelStart: t=9.0", LogLevel::Info));
}

// With no stack passed in, the trace must come from the place that reports the exception. What it
// holds depends on the build, so the test asks only that it is not empty.
TEST_F(SystemServiceTest, AnExceptionLoggedWithoutAStackCarriesTheReportersStack) {
    Start();
    Log::Exception("InvalidOperationException: no stack given");
    Frame();
    const AnalyticsStandIn::Entry* sent = FindSent("zl_exception");
    ASSERT_NE(sent, nullptr);
    const AnalyticsParameter* trace1 = FindParam(*sent, "trace1");
    ASSERT_NE(trace1, nullptr);
    EXPECT_FALSE(trace1->stringValue.empty());
}

TEST_F(SystemServiceTest, ACrashIsReportedOnceAtTheNextStart) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer reports crashes itself";
#endif
    // The path at which the service looks for a report at start-up, inside this test's data
    // folder.
    const std::string file = (dataDir / SystemService::CrashReportFile).string();
    // The death test runs the block in a child process, so the signal and the installed handler
    // never touch this one. The file on disk is all that passes from the crash to the launch
    // below.
    EXPECT_EXIT(
        {
            CrashHandler::Install(file);
            std::raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    ASSERT_TRUE(std::filesystem::exists(file));

    Start();
    Frame();
    ASSERT_EQ(SentCount("zl_exception"), 1);
    const AnalyticsStandIn::Entry* sent = FindSent("zl_exception");
    EXPECT_EQ(FindParam(*sent, "message")->stringValue, "Crash: signal 11 (SIGSEGV)");
    EXPECT_NE(FindParam(*sent, "trace1"), nullptr);
    // The report is deleted once it is read. If it stayed, the launch after Restart would send the
    // same crash again.
    EXPECT_FALSE(std::filesystem::exists(file));

    Restart();
    Start();
    Frame();
    EXPECT_EQ(SentCount("zl_exception"), 0);
}

TEST_F(SystemServiceTest, ExceptionsInTheLogGoToAnalyticsWithEightTraceLines) {
    Start();
    std::string stack;
    // The blank line after each frame matters: the first seven traces must skip it and hold one
    // frame each.
    for (int i = 1; i <= 20; ++i) stack += "at Frame" + std::to_string(i) + "\n\n";
    Log::Exception("NullReferenceException: boom", stack);
    Frame();
    ASSERT_EQ(SentCount("zl_exception"), 1);
    for (const auto& e : AnalyticsStandIn::Entries()) {
        if (e.event != "zl_exception") continue;
        // The message plus eight traces. The event has no more slots than that, so the last one
        // has to take whatever is left of the stack.
        ASSERT_EQ(e.parameters.size(), 9u);
        EXPECT_EQ(e.parameters[0].name, "message");
        EXPECT_EQ(e.parameters[0].stringValue, "NullReferenceException: boom");
        EXPECT_EQ(e.parameters[1].name, "trace1");
        EXPECT_EQ(e.parameters[1].stringValue, "at Frame1");
        EXPECT_EQ(e.parameters[7].stringValue, "at Frame7");
        EXPECT_EQ(e.parameters[8].name, "trace8");
        // A starts-with test: rfind from position 0 can match at the start alone. The eighth trace
        // is the unsplit rest, frames 8 to 20, with its blank lines still in it.
        EXPECT_EQ(e.parameters[8].stringValue.rfind("at Frame8\n\nat Frame9", 0), 0u);
    }
    EXPECT_TRUE(Logged("Send Error to Firebase: NullReferenceException: boom\n\ttrace1: at Frame1\n",
                       LogLevel::Error));
}

TEST_F(SystemServiceTest, TheAttributionIsReportedOnce) {
    Start();
    // The answer comes after the 3 s set in SetUp, so 5 s is enough. The extra frame lets the
    // queued event go out.
    ASSERT_TRUE(RunUntil([this] { return service->adjust->Attribution().has_value(); }, 5));
    Frame();
    EXPECT_EQ(SentCount("zl_attribution"), 1);
    for (const auto& e : AnalyticsStandIn::Entries()) {
        if (e.event != "zl_attribution") continue;
        ASSERT_EQ(e.parameters.size(), 12u);
        EXPECT_EQ(e.parameters[1].name, "attr_network");
        EXPECT_EQ(e.parameters[1].stringValue, "Organic");
        EXPECT_EQ(e.parameters[9].name, "attr_cost_amount");
        // The amount must be sent as a number; as a string it could not be summed in analytics.
        EXPECT_EQ(e.parameters[9].kind, AnalyticsParameter::Kind::Double);
    }
    Frames(30);
    EXPECT_EQ(SentCount("zl_attribution"), 1);
}

// Compares the service's vibrator with the device beneath it. While the setting is off, neither
// the last fire time nor the pulse count may move; once it is on, one call gives exactly one
// pulse.
TEST_F(SystemServiceTest, HapticsFollowThePlayersSetting) {
    Start();
    Vibrator& device = Vibrator::Instance();
    service->SetEnableVibration(false);
    const double before = device.LastFireTime();
    const int64_t pulses = DeviceVibrationStandIn::PulseCount();
    service->Vibrator().VibrateWeak();
    service->Vibrator().VibrateStrong();
    EXPECT_EQ(device.LastFireTime(), before);
    EXPECT_EQ(DeviceVibrationStandIn::PulseCount(), pulses);
    service->SetEnableVibration(true);
    service->Vibrator().VibrateStrong();
    EXPECT_EQ(DeviceVibrationStandIn::PulseCount(), pulses + 1);
    EXPECT_TRUE(service->HasVibrator());
}

TEST_F(SystemServiceTest, UserDataRoundTripsThroughTheRecord) {
    // The one Fields method serves both saving and loading, so the keys cannot drift apart. The
    // initial values double as the result when there is nothing to load.
    struct Progress {
        int32_t level = 0;
        std::string hand;
        void Fields(FieldVisitor& v) {
            v("level", level);
            v("hand", hand);
        }
    };
    Start();
    EXPECT_FALSE(service->HasUserData());
    EXPECT_EQ(service->LoadUserData<Progress>().level, 0);
    Progress p{7, "HandPunch"};
    EXPECT_TRUE(service->SaveUserData(p));
    EXPECT_EQ(service->LoadUserData<Progress>().hand, "HandPunch");
    // Damages the stored text directly. Loading must then return a default Progress and log the
    // exception, so that a broken record costs the progress but does not stop the game.
    service->saveData->userData = "{broken";
    EXPECT_EQ(service->LoadUserData<Progress>().level, 0);
    EXPECT_TRUE(Logged("SystemService.LoadUserData", LogLevel::Exception));
}
