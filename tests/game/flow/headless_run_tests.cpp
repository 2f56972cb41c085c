// The real binary plays the shipped main scene headless and prints one line per level start and end.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/services/temp_data_dir.h"

namespace {
// The command goes through the shell, which joins the binary, its arguments and the redirect that
// drops stderr. Only stdout lines that begin with "level " are returned, without their newline.
// When popen fails the result is empty, so callers check the size before they index it.
std::vector<std::string> RunFling(const std::string& arguments) {
    const std::string command = std::string(FLING_BINARY) + " --headless " + arguments + " 2>/dev/null";
    std::vector<std::string> lines;
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return lines;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out)) {
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        if (line.rfind("level ", 0) == 0) lines.push_back(line);
    }
    // pclose waits for the process and returns its status. A nonzero status fails the test, yet
    // the lines read so far are still returned.
    EXPECT_EQ(::pclose(out), 0) << command;
    return lines;
}
}  // namespace

TEST(HeadlessRun, PlaysTheLevelTableAndKeepsTheProgress) {
    TempDataDir data;
    const std::string common = "--data-dir " + data.path.string() +
                               " --assets " FLING_ASSET_DIR " --extra-assets " FLING_TEST_ASSET_DIR
                               " --seed 3 --table Default";
    std::vector<std::string> lines = RunFling("--frames 1200 " + common);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "level 0 start Levels/TestTimeLimit t=0.017") << "Main starts in the first frame";
    // 3 s of countdown, a frame for the level routine to see it, then 0.2 + 0.3 + 0.5 s of presentation.
    std::smatch m;
    ASSERT_TRUE(std::regex_match(
        lines[1], m, std::regex(R"(level 0 end Levels/TestTimeLimit Completed kills=0 time=(\S+) t=\S+)")))
        << lines[1];
    EXPECT_NEAR(std::stod(m[1]), 4.0, 0.1);
    EXPECT_EQ(lines[2].rfind("level 1 start Levels/TestTimeLimitShort", 0), 0u) << lines[2];
    EXPECT_EQ(lines[4].rfind("level 2 start Levels/TestTimeLimit", 0), 0u)
        << "past the table, by the drawn loop mode";

    // A second run carries on from the saved index.
    int lastEnded = -1;
    for (const std::string& line : lines)
        if (line.find(" end ") != std::string::npos) lastEnded = std::stoi(line.substr(6));
    // The data directory is the same, so the saved index is found again. Two frames are enough
    // because the level starts in the first.
    std::vector<std::string> again = RunFling("--frames 2 " + common);
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again[0].rfind("level " + std::to_string(lastEnded + 1) + " start", 0), 0u) << again[0];
}

TEST(HeadlessRun, ALevelGivenAsTheScenePlaysInsideTheMainScene) {
    TempDataDir data;
    std::vector<std::string> lines = RunFling(
        "--scene Levels/Level03 --seconds 6 --autoplay --seed 2 --assets " FLING_ASSET_DIR " --data-dir " +
        data.path.string());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "level 0 start Level03 t=0.017");
    EXPECT_EQ(lines[1].rfind("level 0 end Level03 Completed kills=3", 0), 0u) << lines[1];
}
