// The real binary plays headless levels and reports to the local analytics log.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace {
// Output is thrown away because the tests judge a run by its analytics file; the raw status is
// only compared with zero.
int RunFling(const std::string& arguments) {
    const std::string command = std::string(FLING_BINARY) + " --headless --assets " FLING_ASSET_DIR " " +
                                arguments + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

// Each line is a JSON document of its own. A malformed or half-written line makes parse throw,
// which fails the test.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// Lines without an "event" key, such as user properties, read as an empty name and do not count.
// `from` limits the count to lines added by a later run.
int Count(const std::vector<nlohmann::json>& lines, const std::string& event, size_t from = 0) {
    int n = 0;
    for (size_t i = from; i < lines.size(); ++i) n += lines[i].value("event", "") == event;
    return n;
}
}  // namespace

TEST(ServiceRun, TenLevelsReachTheAnalyticsLogAndFirstOpenHappensOnce) {
    TempDir data;
    // The seed is fixed, and both runs share these arguments, so the data folder's contents are
    // what differs between them.
    const std::string args = "--extra-assets " FLING_TEST_ASSET_DIR
                             " --table Default --interstitial-interval 5 --seconds 45 --seed 5 --data-dir " +
                             data.path.string();
    ASSERT_EQ(RunFling(args), 0);
    auto lines = ReadLines(data.path / "analytics.jsonl");
    ASSERT_FALSE(lines.empty());

    // The AB user properties go out before any event.
    size_t firstEvent = 0;
    while (firstEvent < lines.size() && !lines[firstEvent].contains("event")) ++firstEvent;
    // At least four property lines must come first; a log that opened with an event would give 0.
    ASSERT_GE(firstEvent, 4u);
    for (size_t i = 0; i < firstEvent; ++i)
        EXPECT_EQ(lines[i]["user_property"].get<std::string>().rfind("test_group_", 0), 0u) << lines[i];

    EXPECT_GE(Count(lines, "zl_first_open"), 1);
    EXPECT_EQ(Count(lines, "zl_session_start"), 1);
    EXPECT_GE(Count(lines, "level_start"), 10);
    EXPECT_GE(Count(lines, "level_end"), 10);
    int interstitialRevenue = 0;
    for (const auto& l : lines) {
        if (l.value("event", "") == "level_end") {
            EXPECT_TRUE(l["params"].contains("level_time")) << l;
            EXPECT_TRUE(l["params"].contains("total_play_time")) << l;
        }
        // The event name is tested first because `l` is const and reading a missing "params" from
        // it is not allowed; property lines stop at the first condition.
        if (l.value("event", "") == "zl_revenue" && l["params"].value("placement", "") == "interstitial")
            ++interstitialRevenue;
    }
    // 45 s of short levels with 5 s between interstitials: several are shown, each reporting revenue.
    EXPECT_GE(interstitialRevenue, 3);

    // A second run on the same data is not a first open.
    const size_t before = lines.size();
    ASSERT_EQ(RunFling(args), 0);
    lines = ReadLines(data.path / "analytics.jsonl");
    ASSERT_GT(lines.size(), before);
    EXPECT_EQ(Count(lines, "zl_first_open", before), 0);
    // Unlike the first open, a session start is expected once in each run.
    EXPECT_EQ(Count(lines, "zl_session_start", before), 1);
}
