// The real binary: mistakes on the command line fail at start, the level checker plays each line
// of a table once without touching the player's data, and the bot plays on through adverts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {
struct RunResult {
    int status = -1;
    std::string output;  ///< stdout and stderr
};

// `environment` holds shell assignments such as "TMPDIR=/x" placed before the program, so they
// apply to that run alone.
RunResult RunFling(const std::string& arguments, const std::string& environment = "") {
    const std::string command = environment + " " + std::string(FLING_BINARY) +
                                " --assets " FLING_ASSET_DIR " " + arguments + " 2>&1";
    RunResult run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) run.output.append(chunk, n);
    const int status = pclose(pipe);
    // A process ended by a signal has no exit code and reports -1, which keeps a crash apart from
    // the exit code 1 that the level checker test expects.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

/// Every file under `dir` with its contents, to see that nothing changed.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    // Keyed by relative path and sorted, so two snapshots compare equal whatever order the
    // directory is walked in. Directories are skipped: a new empty one would not show.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        files[fs::relative(entry.path(), dir).string()] = text.str();
    }
    return files;
}
}  // namespace

TEST(CommandLine, MistakesFailAtStartWithAMessage) {
    TempDir data;
    const std::string dataDir = " --data-dir " + data.path.string();
    struct Case {
        std::string arguments;
        std::string message;
    };
    // The last case points into a folder named "missing" that is not created, so opening the demo
    // file for writing has to fail.
    const std::vector<Case> cases = {
        {"--headless --frames 10 --table Nope",
         "no level table \"LevelTables/Nope\" (tables: Standard, Variant)"},
        {"check-levels --table Nope", "no level table \"LevelTables/Nope\""},
        {"--headless --frames 10 --record-demo " + (data.path / "missing" / "demo.json").string(),
         "cannot write the file"},
    };
    for (const Case& c : cases) {
        const RunResult run = RunFling(c.arguments + dataDir);
        EXPECT_NE(run.status, 0) << c.arguments;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << "\n" << run.output;
        // The absence of the first level's start line shows that the mistake was caught before
        // play, not after it.
        EXPECT_EQ(run.output.find("level 0 start"), std::string::npos) << "played anyway: " << c.arguments;
    }
    // The writability check leaves nothing behind.
    const fs::path demo = data.path / "demo.json";
    // The same option with a writable path must succeed, which separates a bad path from a broken
    // option.
    EXPECT_EQ(RunFling("--headless --frames 10 --record-demo " + demo.string() + dataDir).status, 0);
    EXPECT_FALSE(fs::exists(demo));
}

TEST(CommandLine, OneGamePerDataFolder) {
    TempDir data;
    // Another instance holds the folder's lock.
    const int fd = open((data.path / "fling.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // A flock belongs to the open file description, so the child's own open of the file conflicts
    // with this one. LOCK_NB makes the test fail instead of hang when the lock cannot be had.
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    const RunResult busy = RunFling("--headless --frames 10 --data-dir " + data.path.string());
    EXPECT_NE(busy.status, 0);
    EXPECT_NE(busy.output.find("another fling is already using the data folder"), std::string::npos)
        << busy.output;
    // The refused run must not have got as far as saving.
    EXPECT_FALSE(fs::exists(data.path / "user_data.txt"));
    // Closing releases the lock but does not delete the file, so the run below shows that a held
    // lock blocks the game and a leftover lock file does not.
    close(fd);  // the other instance ends
    EXPECT_EQ(RunFling("--headless --frames 10 --data-dir " + data.path.string()).status, 0);
}

TEST(LevelChecker, PlaysEveryLineOnceInOrderAndLeavesThePlayersDataAlone) {
    TempDir data, tmp;
    // A player who has got some way into the game.
    ASSERT_EQ(
        RunFling("--headless --autoplay --table Standard --levels 3 --data-dir " + data.path.string()).status,
        0);
    ASSERT_TRUE(fs::exists(data.path / "user_data.txt"));
    // Taken after real progress has been saved, so that a checker writing to the player's folder
    // would have something to change.
    const auto before = Snapshot(data.path);

    // Four jobs can finish out of order, which gives the order comparison below its point. TMPDIR
    // is a fresh folder, so anything the checker leaves behind can be seen there.
    const RunResult run = RunFling("check-levels --table Standard --jobs 4 --data-dir " + data.path.string(),
                                   "TMPDIR=" + tmp.path.string());
    EXPECT_EQ(run.status, 0) << run.output;
    std::vector<std::string> levels;
    std::istringstream lines(run.output);
    // Cuts the level name from each result line with " won " in it, from "Levels/" up to the next
    // space: a row starting "  1  Levels/Level01 " gives "Levels/Level01".
    for (std::string line; std::getline(lines, line);)
        if (size_t at = line.find("Levels/");
            at != std::string::npos && line.find(" won ") != std::string::npos)
            levels.push_back(line.substr(at, line.find(' ', at) - at));
    std::vector<std::string> table;
    std::ifstream tableFile(std::string(FLING_ASSET_DIR) + "/LevelTables/Standard.txt");
    // The expected list is read from the shipped table, so adding a level needs no change here;
    // blank lines are not levels.
    for (std::string line; std::getline(tableFile, line);)
        if (!line.empty()) table.push_back("Levels/" + line);
    // Comparing whole vectors catches a level that is missing, repeated, lost or out of order.
    EXPECT_EQ(levels, table);
    EXPECT_NE(
        run.output.find(std::to_string(table.size()) + " of " + std::to_string(table.size()) + " levels won"),
        std::string::npos);

    EXPECT_EQ(Snapshot(data.path), before);
    EXPECT_TRUE(fs::is_empty(tmp.path)) << "a temporary folder was left behind";
}

TEST(LevelChecker, ABrokenLevelIsReportedByItsOwnWorkerInTableOrder) {
    // The broken level comes first, as the first line is the one read ahead for every worker.
    TempDir extra, data;
    fs::create_directories(extra.path / "LevelTables");
    fs::create_directories(extra.path / "Levels");
    std::ofstream(extra.path / "LevelTables" / "Checked.txt") << "Broken\nLevel01\n";
    // "soon" stands where a number is expected, so the file is valid JSON and fails only when the
    // field is read.
    std::ofstream(extra.path / "Levels" / "Broken.json")
        << R"({"template": "Prefabs/Stage", "name": "Broken", "components": [)"
        << R"({"type": "Level", "player": "Player", "levelCompleteDelayTime": "soon"}]})";

    const RunResult run = RunFling("check-levels --table Checked --extra-assets " + extra.path.string() +
                                   " --data-dir " + data.path.string());
    // Exactly 1, since a crash would show as -1 or another code.
    EXPECT_EQ(run.status, 1) << run.output;
    const size_t broken = run.output.find("  0  Levels/Broken ");
    const size_t won = run.output.find("  1  Levels/Level01 ");
    ASSERT_NE(broken, std::string::npos) << run.output;
    ASSERT_NE(won, std::string::npos) << run.output;
    EXPECT_LT(broken, won);
    // The search starts at the broken level's row, so an earlier mention of a load error does not
    // count.
    EXPECT_NE(run.output.find("load error", broken), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(" won ", won), std::string::npos) << run.output;
    // The result rows count from 0 and this prefix from 1, so "[level 1]" and row 0 are the same
    // level.
    EXPECT_NE(run.output.find("[level 1] Levels/Broken.json: $.components[0].levelCompleteDelayTime"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("1 of 2 levels won"), std::string::npos) << run.output;
}

TEST(UnattendedPlay, TheBotLeavesAnAdvertThatNeverClosesByItsEmergencyButton) {
    TempDir data;
    // An interval of 0 leaves no wait between adverts, and the frame limit ends the run if the bot
    // gets stuck on one, leaving fewer than three finished levels.
    const RunResult run = RunFling(
        "--headless --autoplay --table Standard --interstitial-interval 0 --levels 3 --frames 7200 "
        "--platform ad.never_closes=true --data-dir " +
        data.path.string());
    EXPECT_EQ(run.status, 0) << run.output;
    int ended = 0;
    std::istringstream lines(run.output);
    // Counts the lines that begin with "level " and contain " end "; searching backwards from
    // position 0 is a test for a prefix.
    for (std::string line; std::getline(lines, line);)
        ended += line.rfind("level ", 0) == 0 && line.find(" end ") != std::string::npos;
    EXPECT_EQ(ended, 3) << run.output;
}
