// The stand-ins' local logs keep whole lines only, rotate at a size and bound what they remember.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/data_paths.h"
#include "engine/core/log.h"
#include "engine/platform/desktop/analytics_stand_in.h"
#include "engine/platform/desktop/json_lines_file.h"
#include "engine/platform/desktop/recent_entries.h"

namespace {
// Each test gets a directory of its own, named after the process id and the test, so test
// processes running side by side do not write into each other's logs. The member initialisers run
// before SetUp, so `previous` holds the path as it was before this fixture changed it.
struct LogDir : ::testing::Test {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("fling_jsonl_" + std::to_string(::getpid()) + "_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string previous = DataPaths::PersistentDataPath();
    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        DataPaths::SetPersistentDataPath(dir.string());
        Log::SetEcho(false);
    }
    void TearDown() override {
        Log::SetEcho(true);
        DataPaths::SetPersistentDataPath(previous);
        std::filesystem::remove_all(dir);
    }
    std::string Read(const std::string& name) const {
        // Binary mode keeps the line feeds as they are on disk, since the tests compare whole
        // files byte for byte. A file that cannot be opened reads as an empty string.
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};
}  // namespace

TEST_F(LogDir, ATornLastLineIsRemovedBeforeTheNextRecord) {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // log object opens the same file.
    std::ofstream(dir / "log.jsonl", std::ios::binary) << "{\"a\":1}\n{\"b\":";
    JsonLinesFile file("log.jsonl");
    file.Append(R"({"c":3})");
    EXPECT_EQ(Read("log.jsonl"), "{\"a\":1}\n{\"c\":3}\n");

    // With no line feed anywhere, the whole file is the torn line and nothing of it may stay.
    std::ofstream(dir / "only.jsonl", std::ios::binary) << "{\"half";
    JsonLinesFile only("only.jsonl");
    only.Append(R"({"d":4})");
    EXPECT_EQ(Read("only.jsonl"), "{\"d\":4}\n");
}

TEST_F(LogDir, AWriteCutShortByAFullDiskLeavesNoHalfLine) {
    JsonLinesFile file("log.jsonl");
    file.Append(R"({"first":1})");
    // A file size limit cuts the write as a full disk would (the signal is ignored, the write fails).
    struct sigaction ignore {
    }, before{};
    // The default action of SIGXFSZ ends the process, which would take the test run with it.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &before);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // The first record takes 12 bytes with its line feed, so the second can get at most 8 bytes
    // out before the limit stops it. Only the soft limit is lowered, because a process without
    // privileges could not raise the hard one again.
    small.rlim_cur = 20;
    ::setrlimit(RLIMIT_FSIZE, &small);
    file.Append(R"({"second":"a line too long for the space left"})");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &before, nullptr);
    file.Append(R"({"third":3})");
    EXPECT_EQ(Read("log.jsonl"), "{\"first\":1}\n{\"third\":3}\n");
}

TEST_F(LogDir, TheFileRotatesAtItsSize) {
    JsonLinesFile file("log.jsonl", 70);
    const std::string line = R"({"n":"0123456789012345678901234"})";  // 33 bytes with its line feed
    for (int i = 0; i < 5; ++i) file.Append(line);
    // Each record takes 34 bytes on disk: two make 68 and fit in 70, a third would make 102. So
    // records 3 and 5 each start a new file, and the second rotation replaces the older ".1" file
    // instead of adding to it.
    EXPECT_EQ(Read("log.jsonl"), line + "\n");
    EXPECT_EQ(Read("log.jsonl.1"), line + "\n" + line + "\n");
}

TEST_F(LogDir, TheAnalyticsStandInRemembersOnlyRecentCalls) {
    AnalyticsStandIn::ResetRecord();
    // Properties first, so the events that follow land in slots a property held.
    for (size_t i = 0; i < kRecentEntries; ++i) AnalyticsSdk::SetUserProperty("old", "value");
    const AnalyticsParameter index = AnalyticsParameter::Long("index", 7);
    for (size_t i = 0; i < kRecentEntries; ++i) AnalyticsSdk::LogEvent("level_end", {&index, 1});
    // One more call than the record can hold pushes out the oldest event. The front is then the
    // second event, in a slot that once held "old", and the back sits in a slot that held an
    // event. The checks below fail if a reused slot keeps fields of its former entry.
    AnalyticsSdk::SetUserProperty("last", "yes");
    const auto& entries = AnalyticsStandIn::Entries();
    ASSERT_EQ(entries.size(), kRecentEntries);
    EXPECT_EQ(entries.front().event, "level_end");
    EXPECT_TRUE(entries.front().userProperty.empty());
    EXPECT_TRUE(entries.front().value.empty());
    ASSERT_EQ(entries.front().parameters.size(), 1u);
    EXPECT_EQ(entries.front().parameters[0].longValue, 7);
    EXPECT_TRUE(entries.back().event.empty());
    EXPECT_TRUE(entries.back().parameters.empty());
    EXPECT_EQ(entries.back().userProperty, "last");
    AnalyticsStandIn::ResetRecord();
}
