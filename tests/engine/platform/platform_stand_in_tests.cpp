/*
 * Checks the desktop replacements for device services: text options become settings, settings are
 * applied to process-wide state, and queued callbacks run only when the queue is told to deliver.
 * The advert tests go through that same queue, so a load has no visible result until `Deliver` is
 * called. Because the settings, the queue and the advert handlers outlive a single test, tests
 * that change them put defaults back or clear them at the end. The remaining tests cover locale
 * names and directory creation times, which need no such cleaning up.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/desktop/ad_mediation_stand_in.h"
#include "engine/platform/desktop/platform_settings.h"
#include "engine/platform/device_vibration.h"
#include "engine/platform/file_times.h"
#include "engine/platform/locale.h"
#include "engine/platform/main_thread_queue.h"
#include "engine/platform/reachability.h"

namespace {
// The queue is static and its callbacks capture locals of the test by reference, so one left
// behind would touch dead variables when a later test delivers. Clearing on both sides also
// protects against leftovers from tests that do not use this fixture.
struct QueueFixture : ::testing::Test {
    void SetUp() override { MainThreadQueue::Clear(); }
    void TearDown() override { MainThreadQueue::Clear(); }
    World world;
};
}  // namespace

TEST(PlatformSettings, ParsesOptionsAndRefusesBadOnesWithoutChangingAnything) {
    PlatformSettings s;
    std::string error;
    // All options go into the same object, so the checks below also show that a later option does
    // not undo an earlier one. The last one has spaces around key and value, which are trimmed,
    // while the space inside the value stays.
    for (const char* option :
         {"network=offline", "language=Japanese", "vibrator=false", "ad.country=CN", "ad.fill_rate=0.25",
          "ad.load_failures=3", "ad.never_closes=true", "ad.revenue=0",
          "analytics.dependency=UnavailableOther", "review.launch_error=ErrorLaunchingFlow",
          " attribution.network = Facebook Installs "})
        EXPECT_TRUE(s.Parse(option, &error)) << option << ": " << error;
    EXPECT_EQ(s.reachability, NetworkReachability::NotReachable);
    EXPECT_EQ(s.language, SystemLanguage::Japanese);
    EXPECT_FALSE(s.hasVibrator);
    EXPECT_EQ(s.ads.countryCode, "CN");
    EXPECT_DOUBLE_EQ(s.ads.fillRate, 0.25);
    EXPECT_EQ(s.ads.loadFailures, 3);
    EXPECT_TRUE(s.ads.neverCloses);
    EXPECT_EQ(s.analytics.dependencyStatus, DependencyStatus::UnavailableOther);
    EXPECT_EQ(s.review.launchError, ReviewErrorCode::ErrorLaunchingFlow);
    EXPECT_EQ(s.attribution.attribution.network, "Facebook Installs");

    struct Bad {
        const char* option;
        const char* error;
    };
    // The number cases aim at conversions that fail quietly: 4294967295 would turn into -1 if
    // narrowed to 32 bits, and nan compares false with both bounds, so a test for "below or above"
    // alone would accept it.
    for (Bad b :
         {Bad{"ad.fill_rate=lots", "ad.fill_rate: expected a number from 0 to 1, got 'lots'"},
          Bad{"ad.fill_rate=1.5", "ad.fill_rate: expected a number from 0 to 1, got '1.5'"},
          Bad{"ad.load_failures=-1",
              "ad.load_failures: expected a whole number from 0 to 2147483647, got '-1'"},
          Bad{"ad.load_failures=4294967295",
              "ad.load_failures: expected a whole number from 0 to 2147483647, got '4294967295'"},
          Bad{"ad.load_seconds=nan", "ad.load_seconds: expected a number from 0 to 1000000, got 'nan'"},
          Bad{"ad.show_seconds=1e300", "ad.show_seconds: expected a number from 0 to 1000000, got '1e300'"},
          Bad{"network=sometimes", "network: expected online, offline, carrier or wifi, got 'sometimes'"},
          Bad{"ad.colour=red", "unknown platform setting 'ad.colour'"},
          Bad{"vibrator", "'vibrator': expected key=value"}}) {
        // The fill rate is still 0.25 from the accepted options, so a refused 1.5 that was stored
        // anyway would show up here.
        const PlatformSettings before = s;
        EXPECT_FALSE(s.Parse(b.option, &error));
        EXPECT_EQ(error, b.error);
        EXPECT_DOUBLE_EQ(s.ads.fillRate, before.ads.fillRate);
    }
}

TEST(PlatformSettings, FilesNameTheLineOfABadOption) {
    const auto file =
        std::filesystem::temp_directory_path() / ("fling_platform_" + std::to_string(::getpid()) + ".cfg");
    std::ofstream(file) << "# local services\nad.show_seconds = 4   # longer adverts\n\nad.reward=maybe\n";
    PlatformSettings s;
    std::string error;
    EXPECT_FALSE(s.LoadFile(file.string(), &error));
    EXPECT_EQ(error, file.string() + ":4: ad.reward: expected true or false, got 'maybe'");
    EXPECT_DOUBLE_EQ(s.ads.showSeconds, 4);
    EXPECT_FALSE(s.LoadFile("/nonexistent/fling.cfg", &error));
    EXPECT_EQ(error, "/nonexistent/fling.cfg: cannot open");
    std::filesystem::remove(file);
}

TEST(PlatformSettings, ApplyReachesEveryStandIn) {
    PlatformSettings s;
    s.reachability = NetworkReachability::ReachableViaCarrierDataNetwork;
    s.hasVibrator = false;
    s.ads.countryCode = "JP";
    s.Apply();
    EXPECT_EQ(Reachability::Current(), NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_FALSE(DeviceVibration::HasVibrator());
    EXPECT_EQ(AdMediation::GetSdkConfiguration().countryCode, "JP");
    // Applying default settings undoes the changes above for the tests that follow in this
    // process.
    PlatformSettings{}.Apply();
    EXPECT_TRUE(DeviceVibration::HasVibrator());
}

TEST(Locale, LanguageOfALocaleName) {
    EXPECT_EQ(Locale::FromLocaleName("ja_JP.UTF-8"), SystemLanguage::Japanese);
    EXPECT_EQ(Locale::FromLocaleName("zh_CN.UTF-8"), SystemLanguage::ChineseSimplified);
    EXPECT_EQ(Locale::FromLocaleName("zh_TW"), SystemLanguage::ChineseTraditional);
    // Without a region there is nothing to choose simplified or traditional by, so the general
    // value is returned.
    EXPECT_EQ(Locale::FromLocaleName("zh"), SystemLanguage::Chinese);
    EXPECT_EQ(Locale::FromLocaleName("C.UTF-8"), SystemLanguage::English);
    EXPECT_EQ(Locale::FromLocaleName("fi_FI"), SystemLanguage::Unknown);
    EXPECT_EQ(Locale::Parse("chinesesimplified"), SystemLanguage::ChineseSimplified);
    // `Parse` reports an unknown name as no value, whereas `FromLocaleName` above falls back to
    // `Unknown`.
    EXPECT_EQ(Locale::Parse("Klingon"), std::nullopt);
}

TEST_F(QueueFixture, DeliversWhenDueInOrderAndLeavesLatePostsForTheNextFrame) {
    std::vector<int> order;
    // Posted first but due last, so the result cannot come from posting order alone.
    MainThreadQueue::Post([&] { order.push_back(3); }, 0.1);
    MainThreadQueue::Post([&] { order.push_back(1); });
    MainThreadQueue::Post([&] {
        order.push_back(2);
        MainThreadQueue::Post([&] { order.push_back(4); });  // posted while delivering
    });
    // Callbacks 1 and 2 are due at once. Number 4 is posted while 2 runs and has to wait for the
    // next delivery; otherwise a callback that posts itself again would keep this call from ever
    // returning.
    MainThreadQueue::Deliver();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // At 0.05 seconds number 4 goes out, but 3 is due at 0.1 and needs the second frame.
    world.Frame(0.05);
    MainThreadQueue::Deliver();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 4}));
    world.Frame(0.05);
    MainThreadQueue::Deliver();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 4, 3}));
    EXPECT_EQ(MainThreadQueue::PendingCount(), 0u);
}

TEST_F(QueueFixture, TheMediationFillsBySeedAndReportsOnTheMainThread) {
    AdMediationSettings settings;
    settings.fillRate = 0.5;
    // Even with no delay the result goes through the queue, as the check before each delivery
    // shows.
    settings.loadSeconds = 0;
    settings.seed = 42;
    std::vector<bool> fills[2];
    for (auto& run : fills) {
        AdMediationStandIn::Configure(settings);
        // The second run can match the first only if the random sequence starts again from the
        // seed here. The handlers added below refer to counters that end with this pass of the
        // loop, so the test also relies on this call to drop those of the previous run.
        AdMediationStandIn::Reset();
        int loaded = 0, failed = 0;
        AdMediation::InterstitialEvents().onAdLoaded.Add(
            [&](const std::string&, const AdInfo&) { ++loaded; });
        AdMediation::InterstitialEvents().onAdLoadFailed.Add(
            [&](const std::string&, const AdErrorInfo&) { ++failed; });
        for (int i = 0; i < 20; ++i) {
            AdMediation::LoadInterstitial("unit");
            EXPECT_EQ(loaded + failed, i);  // nothing arrives before the queue delivers
            MainThreadQueue::Deliver();
            run.push_back(AdMediation::IsInterstitialReady("unit"));
            if (run.back()) {
                AdMediation::ShowInterstitial("unit");  // consumes it
                // Whatever the show has queued is dropped rather than delivered, so the next load
                // starts with an empty queue.
                MainThreadQueue::Clear();
            }
        }
        EXPECT_EQ(loaded + failed, 20);
        // At a rate of one half, three or fewer fills in 20 loads would come up about once in 776
        // random sequences. The fixed seed makes the outcome the same on each run.
        EXPECT_GT(loaded, 3);
        EXPECT_GT(failed, 3);
    }
    // Compares the outcomes load by load, which is stricter than equal totals.
    EXPECT_EQ(fills[0], fills[1]);
    AdMediationStandIn::Configure(AdMediationSettings{});
    AdMediationStandIn::Reset();
}

TEST(DirectoryCreationSeconds, ReadsAFreshDirectoryAndRefusesAMissingOne) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("fling_ctime_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    std::filesystem::create_directory(dir);
    const std::optional<int64_t> created = DirectoryCreationSeconds(dir.string());
    ASSERT_TRUE(created.has_value());
    // One second of slack on each side: both times are whole seconds, and a file system may stamp
    // from a coarser clock that lags slightly, giving 99 when `time` already says 100.
    EXPECT_GE(*created, before - 1);
    EXPECT_LE(*created, static_cast<int64_t>(std::time(nullptr)) + 1);
    std::filesystem::remove_all(dir);
    EXPECT_FALSE(DirectoryCreationSeconds(dir.string()).has_value());
}
