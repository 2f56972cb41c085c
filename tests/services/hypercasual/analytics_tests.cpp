/*
 * Checks how Analytics turns calls into entries at the local analytics backend. Events and the
 * user property wait in a queue until a gateway is set and its dependency check has ended. The
 * user property then goes first and the events follow in the order they were added. Once the
 * gateway is ready, an added event goes out within the call. A dummy gateway or a failed check
 * empties the queue without sending anything.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/app_info.h"
#include "services/hypercasual/analytics.h"
#include "services/hypercasual/firebase_wrapper.h"
#include "tests/services/service_test_world.h"

using namespace Zenlo::HyperCasual;

namespace {
// The sink is built together with the fixture, before SetUp runs, and has no attribution service
// behind it. Its update is tied to the frame, so a test moves the queue along by running frames.
class AnalyticsTest : public ServiceTestWorld {
protected:
    void SetUp() override {
        ServiceTestWorld::SetUp();
        OnFrame([this] { sink.ManualUpdate(); });
    }
    Analytics sink{nullptr};
};

// Returns a pointer into the entry's own list, valid as long as the entry is, or null when no
// parameter has that name.
const AnalyticsParameter* FindParam(const AnalyticsStandIn::Entry& e, std::string_view name) {
    for (const auto& p : e.parameters)
        if (p.name == name) return &p;
    return nullptr;
}
}  // namespace

TEST(AnalyticsParam, StringsAreCutToNinetyNineCharacters) {
    EXPECT_EQ(Analytics::Param("arg", std::string(150, 'x')).StringValue(), std::string(99, 'x'));
    // A null string is accepted and becomes an empty value.
    EXPECT_EQ(Analytics::Param("arg", static_cast<const char*>(nullptr)).StringValue(), "");
    // Characters, not bytes: a Japanese message keeps whole characters.
    std::string kana;
    for (int i = 0; i < 120; ++i) kana += "あ";
    // Each kana takes three bytes in UTF-8, so 99 characters are 297 bytes. A cut at 99 bytes
    // would keep only 33 of them.
    EXPECT_EQ(Analytics::Param("arg", kana).StringValue().size(), 99u * 3);

    const Analytics::Param index(Analytics::ParamType::Index, 3);
    EXPECT_EQ(index.ValueType(), Analytics::ValueType::Int);
    EXPECT_EQ(index.IntValue(), 3);
    // Only the value that matches the type is filled; the others stay at zero or empty, as the
    // float parameter's string does below.
    EXPECT_EQ(index.FloatValue(), 0);
    const Analytics::Param time("level_time", 2.5);
    EXPECT_EQ(time.Type(), Analytics::ParamType::Custom);
    EXPECT_EQ(time.ValueType(), Analytics::ValueType::Float);
    EXPECT_TRUE(time.StringValue().empty());
}

TEST_F(AnalyticsTest, EverythingWaitsForTheGatewayThenGoesOutInOrderUserPropertyFirst) {
    // The check lasts 30 frames at 60 per second, so the 10 frames run after SetFirebase fall
    // inside it.
    settings.analytics.dependencyCheckSeconds = 0.5;
    ApplySettings();
    sink.Initialize(true);
    sink.AddErrorEvent(std::string(150, 'e'));
    sink.AddErrorEvent({});
    sink.AddEvent(Analytics::EventType::LevelStart,
                  {Analytics::Param(Analytics::ParamType::LevelName, "Stage 1")});
    Frames(10);
    // Initialize(true) queued the first-open and session-start events; the two errors and the
    // level start make five.
    EXPECT_EQ(sink.QueuedCount(), 5u);

    sink.SetFirebase(std::make_shared<FirebaseWrapper>(false));
    // Set after the events were queued, but sent before them, one entry per pair.
    sink.SetUserProperty({{"test_group_0", "LevelLoop_on"}, {"test_group_1", "Color_red"}});
    Frames(10);  // still checking its dependencies
    EXPECT_TRUE(AnalyticsStandIn::Entries().empty());

    ASSERT_TRUE(RunUntil([this] { return sink.QueuedCount() == 0; }, 2));
    EXPECT_EQ(SentNames(),
              (std::vector<std::string>{"property:test_group_0", "property:test_group_1", "zl_first_open",
                                        "zl_session_start", "zl_error", "zl_error", "level_start"}));
    const auto& entries = AnalyticsStandIn::Entries();
    EXPECT_EQ(FindParam(entries[2], "version")->stringValue, AppInfo::Version());
    EXPECT_EQ(FindParam(entries[3], "version")->stringValue, AppInfo::Version());
    EXPECT_EQ(FindParam(entries[4], "arg")->stringValue, std::string(99, 'e'));
    EXPECT_EQ(FindParam(entries[5], "arg")->stringValue, "");
    EXPECT_EQ(FindParam(entries[6], AnalyticsSdk::ParameterLevelName)->stringValue, "Stage 1");

    // The user property goes out once per run.
    sink.SetUserProperty({{"test_group_0", "LevelLoop_off"}});
    Frame();
    // Still two properties and five events: the second user property was ignored.
    EXPECT_EQ(AnalyticsStandIn::Entries().size(), 7u);

    // The local backend has one JSON line per entry.
    std::ifstream file(dataDir / "analytics.jsonl");
    std::string line;
    int lines = 0;
    while (std::getline(file, line)) ++lines;
    EXPECT_EQ(lines, 7);
}

TEST_F(AnalyticsTest, ADummyGatewayDrainsTheQueueIntoNothing) {
    sink.Initialize(false);
    sink.SetUserProperty({{"test_group_0", "x_a"}});
    sink.SetFirebase(std::make_shared<FirebaseWrapper>(true));
    // No frame has run yet: setting a dummy gateway empties the queue within the call.
    EXPECT_EQ(sink.QueuedCount(), 0u);
    sink.AddEvent("zl_level_fail");
    EXPECT_EQ(sink.QueuedCount(), 0u);
    Frames(5);
    EXPECT_TRUE(AnalyticsStandIn::Entries().empty());
}

TEST_F(AnalyticsTest, AFailedDependencyCheckDropsEverything) {
    settings.analytics.dependencyStatus = DependencyStatus::UnavailableOther;
    ApplySettings();
    sink.SetFirebase(std::make_shared<FirebaseWrapper>(false));
    sink.AddEvent("zl_store_review");
    Frames(3);
    // The waiting event is discarded, not kept for a later try.
    EXPECT_EQ(sink.QueuedCount(), 0u);
    EXPECT_TRUE(AnalyticsStandIn::Entries().empty());
    EXPECT_TRUE(Logged("Firebase Dependencies error: UnavailableOther", LogLevel::Error));
}

TEST_F(AnalyticsTest, GatewayMapsTypesAndNamesAndSurvivesServiceErrors) {
    sink.SetFirebase(std::make_shared<FirebaseWrapper>(false));
    // The first name is refused by the service and the second is valid, so the refusal must not
    // stop the rest of the list.
    sink.SetUserProperty({{"bad property!", "1"}, {"test_group_0", "ok_1"}});
    Frame();
    sink.AddEvent(Analytics::EventType::LevelEnd,
                  {Analytics::Param(Analytics::ParamType::Index, 7), Analytics::Param("level_time", 12.5),
                   Analytics::Param("install_time", int64_t{9223372036854775807})});
    sink.AddEvent(Analytics::EventType::AppOpen);
    sink.AddEvent("bad name!");  // the service refuses it; logged, and the next still goes
    sink.AddEvent("");           // a custom event without a name sends nothing
    sink.AddEvent("zl_after");

    // No frame since the events were added, so they went out directly. The property sent earlier
    // is entry 0, which puts level_end at index 1.
    EXPECT_EQ(SentNames(),
              (std::vector<std::string>{"property:test_group_0", "level_end", "app_open", "zl_after"}));
    const auto& levelEnd = AnalyticsStandIn::Entries()[1];
    ASSERT_EQ(levelEnd.parameters.size(), 3u);
    EXPECT_EQ(levelEnd.parameters[0].name, AnalyticsSdk::ParameterIndex);
    EXPECT_EQ(levelEnd.parameters[0].longValue, 7);
    EXPECT_EQ(levelEnd.parameters[1].kind, AnalyticsParameter::Kind::Double);
    EXPECT_EQ(levelEnd.parameters[1].doubleValue, 12.5);
    EXPECT_EQ(levelEnd.parameters[2].longValue, 9223372036854775807);
    // One for the refused property and one for the refused event name. The event with the empty
    // name is dropped without an exception.
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                            [](const LogLine& l) { return l.level == LogLevel::Exception; }),
              2);
}

// Revenue events reuse a sent event's parameter list: each must still carry only its own values.
TEST_F(AnalyticsTest, RevenueEventsCarryTheirOwnParameters) {
    sink.SetFirebase(std::make_shared<FirebaseWrapper>(false));
    Frame();
    // Three parameters, one more than a revenue event has, so a leftover from a reused list would
    // show up as a third parameter below.
    sink.AddEvent("zl_wide", {Analytics::Param("a", 1), Analytics::Param("b", 2), Analytics::Param("c", 3)});
    sink.AddRevenueEvent("banner", 0.5, "AppLovin", "unit", "main");
    sink.AddRevenueEvent("rewarded", 0.25, "AppLovin", "unit", "main");
    const auto& entries = AnalyticsStandIn::Entries();
    ASSERT_EQ(SentNames(), (std::vector<std::string>{"zl_wide", "zl_revenue", "zl_revenue"}));
    for (size_t i : {1u, 2u}) {
        // Just placement and revenue; the other three arguments of AddRevenueEvent do not appear
        // in this event.
        ASSERT_EQ(entries[i].parameters.size(), 2u);
        EXPECT_EQ(FindParam(entries[i], "placement")->stringValue, i == 1 ? "banner" : "rewarded");
        EXPECT_EQ(FindParam(entries[i], "revenue")->doubleValue, i == 1 ? 0.5 : 0.25);
    }
}
