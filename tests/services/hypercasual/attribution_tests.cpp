#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "services/hypercasual/adjust_wrapper.h"
#include "services/hypercasual/analytics.h"
#include "services/hypercasual/firebase_wrapper.h"
#include "services/zenlo/ad_keys.h"
#include "services/zenlo/ad_keys_prototype.h"
#include "tests/services/service_test_world.h"

using namespace Zenlo;
using namespace Zenlo::HyperCasual;

namespace {
// The event tokens all differ, so a recorded sequence shows which call sent what.
struct TokenKeys : AdKeys {
    std::string AdjustAppToken() const override { return "abcdefghijk1"; }
    std::string AdjustEngagementEventToken() const override { return "engage"; }
    std::string AdjustLevelEndEventToken() const override { return "lvlend"; }
    std::string AdjustLevelLoopEventToken() const override { return "lvloop"; }
    std::string AdjustLevelStartEventToken() const override { return "lvlsta"; }
    std::string AdjustSessionStartEventToken() const override { return "sessio"; }
};

class AttributionTest : public ServiceTestWorld {
protected:
    void SetUp() override {
        ServiceTestWorld::SetUp();
        // Registrations are shared by the whole process and the first one wins, so an older one
        // must be removed before TokenKeys is added. TearDown clears them again for the tests that
        // follow.
        AdKeys::ClearRegistrations();
        AdKeys::RegisterDerived<TokenKeys>();
        adjust = world->CreateNode("Adjust")->AddComponent<AdjustWrapper>();
    }
    void TearDown() override {
        AdKeys::ClearRegistrations();
        ServiceTestWorld::TearDown();
    }

    // Keeps only records of kind "event", which leaves out the start record and revenue reports.
    static std::vector<std::string> Tokens() {
        std::vector<std::string> tokens;
        for (const auto& e : AttributionStandIn::Entries())
            if (e.kind == "event") tokens.push_back(e.token);
        return tokens;
    }

    AdjustWrapper* adjust = nullptr;
};
}  // namespace

TEST_F(AttributionTest, StartsOnceWithTheSessionTokenAndSendsLevelTokens) {
    adjust->ManualStart();
    // The second call must do nothing: the token list below has a single "sessio", and the file a
    // single start.
    adjust->ManualStart();
    EXPECT_EQ(adjust->state(), AdjustWrapper::State::SdkInitializing);
    ASSERT_EQ(AttributionStandIn::Entries().front().kind, "start");
    EXPECT_EQ(AttributionStandIn::Entries().front().token, "abcdefghijk1");
    adjust->OnLevelStart();
    // With true the level end also sends the loop token; without an argument it sends the end
    // token alone. The last "lvloop" comes from OnLevelLoop.
    adjust->OnLevelEnd(true);
    adjust->OnLevelEnd();
    adjust->OnLevelLoop();
    EXPECT_EQ(Tokens(),
              (std::vector<std::string>{"sessio", "lvlsta", "lvlend", "lvloop", "lvlend", "lvloop"}));

    // The local backend: one JSON line per record, the start first.
    std::ifstream file(dataDir / "attribution.jsonl");
    std::string first, line;
    std::getline(file, first);
    int lines = 1;
    while (std::getline(file, line)) ++lines;
    // One start record and six events; the count begins at 1 for the line already read.
    EXPECT_EQ(lines, 7);
    EXPECT_NE(first.find("\"kind\":\"start\""), std::string::npos);
    EXPECT_NE(first.find("\"app_token\":\"abcdefghijk1\""), std::string::npos);
}

TEST_F(AttributionTest, EngagementEveryThirtySecondsOfScaledTime) {
    adjust->ManualStart();
    OnFrame([this] { adjust->ManualUpdate(); });
    // 1900 frames of 0.05 s make 95 s, which passes the marks at 30, 60 and 90 s.
    Frames(95 * 20, 0.05);
    const std::vector<std::string> tokens = Tokens();
    EXPECT_EQ(std::count(tokens.begin(), tokens.end(), "engage"), 3);

    // Scaled: a paused game sends none.
    Time::SetTimeScale(0);
    // Another 40 s would pass the mark at 120 s if the timer ran on unscaled time.
    Frames(40 * 20, 0.05);
    const std::vector<std::string> paused = Tokens();
    EXPECT_EQ(std::count(paused.begin(), paused.end(), "engage"), 3);
}

TEST_F(AttributionTest, EmptyTokensSendNothing) {
    // Removes the key set that SetUp registered, so that ManualStart finds none.
    AdKeys::ClearRegistrations();
    adjust->ManualStart();  // no key set: an error, and every value empty
    EXPECT_TRUE(Logged("AdKeys の派生クラスが見当たりません。", LogLevel::Error));
    adjust->OnLevelEnd(true);
    EXPECT_TRUE(Tokens().empty());
    EXPECT_FALSE(AttributionSdk::IsStarted());  // the service refuses an empty app token
}

TEST_F(AttributionTest, RevenueGoesToBothServices) {
    adjust->ManualStart();
    Analytics sink(adjust);
    sink.SetFirebase(std::make_shared<FirebaseWrapper>(false));
    // Nothing updates this local sink. The frame lets the gateway finish its check, and
    // AddRevenueEvent then sends by itself.
    Frame();
    sink.AddRevenueEvent("rewarded", 0.0042, "AppLovin", "2222222222222222", "hand_window");
    ASSERT_EQ(SentCount("zl_revenue"), 1);
    // The last record, because the start and the session event were written before it.
    const auto& revenue = AttributionStandIn::Entries().back();
    EXPECT_EQ(revenue.kind, "ad_revenue");
    EXPECT_EQ(revenue.token, "applovin_max_sdk");
    EXPECT_DOUBLE_EQ(revenue.amount, 0.0042);
}

TEST_F(AttributionTest, TheReportedAttributionIsKeptAndLogged) {
    settings.attribution.attribution.campaign = "spring";
    settings.attribution.attribution.costType = "CPI";
    settings.attribution.attribution.costAmount = 0.35;
    // The attribution to report has to be in place before ManualStart begins the session.
    ApplySettings();
    adjust->ManualStart();
    // Empty at first: the attribution arrives some frames after the start, so callers must allow
    // for its absence.
    EXPECT_FALSE(adjust->Attribution());
    ASSERT_TRUE(RunUntil([this] { return adjust->Attribution().has_value(); }, 2));
    EXPECT_EQ(adjust->Attribution()->Campaign, "spring");
    EXPECT_EQ(adjust->Attribution()->CostAmount, 0.35);
    const std::string text = adjust->Attribution()->ToString();
    // rfind with position 0 can match only at the start, so this checks the prefix, header line
    // included.
    EXPECT_EQ(text.rfind("[AttributeionInfo]\n\tAdId: ", 0), 0u);
    EXPECT_NE(text.find("\n\tCampaign: spring\n"), std::string::npos);
    EXPECT_NE(text.find("\n\tCostAmount: 0.35\n"), std::string::npos);
    EXPECT_TRUE(Logged("[AttributeionInfo]", LogLevel::Info));
}

TEST_F(AttributionTest, KeySetRegistration) {
    AdKeys::ClearRegistrations();
    // Without a registration a usable key set is still returned, never null here, and its values
    // are empty strings.
    std::unique_ptr<AdKeys> plain = AdKeys::Instantiate();
    EXPECT_TRUE(plain->MaxInterstitialAdUnitId().empty());
    EXPECT_TRUE(plain->AdjustAppToken().empty());

    AdKeys::RegisterDerived<AdKeysPrototype>();
    AdKeys::RegisterDerived<TokenKeys>();  // the first registration wins
    std::unique_ptr<AdKeys> product = AdKeys::Instantiate();
    // The checks look at the length and alphabet of the values, so the keys can be replaced
    // without changing the test.
    auto isHex16 = [](const std::string& s) {
        return s.size() == 16 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
    };
    auto isToken = [](const std::string& s, size_t n) {
        return s.size() == n &&
               s.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") == std::string::npos;
    };
    // TokenKeys does not override the ad unit ids, so these three checks show that the prototype
    // won. Its tokens alone would also pass the length checks that follow.
    EXPECT_TRUE(isHex16(product->MaxInterstitialAdUnitId()));
    EXPECT_TRUE(isHex16(product->MaxRewardedAdUnitId()));
    EXPECT_TRUE(isHex16(product->MaxBannerAdUnitId()));
    EXPECT_TRUE(isToken(product->AdjustAppToken(), 12));
    for (const std::string& token :
         {product->AdjustEngagementEventToken(), product->AdjustLevelEndEventToken(),
          product->AdjustLevelLoopEventToken(), product->AdjustLevelStartEventToken(),
          product->AdjustSessionStartEventToken()})
        EXPECT_TRUE(isToken(token, 6)) << token;
}
