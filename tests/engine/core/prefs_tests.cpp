/*
 * Tests that the preference store keeps what was saved, through reopening, a killed process and
 * damaged files. Prefs is one global store, so each test opens it on a file in its own directory
 * and TearDown closes it before deleting that directory. Some tests copy the database and its
 * write-ahead log while the store is open, to see what a crash would leave. The kill test runs a
 * separate writer program and compares the values it printed with those found on disk.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "engine/core/data_paths.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"

// Declared by hand because POSIX asks programs to do so; posix_spawn gets it below so that the
// writer inherits this environment.
extern char** environ;

namespace {
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time in separate
        // directories.
        dir_ = std::filesystem::temp_directory_path() /
               ("fling_prefs_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so an earlier run that ended before its TearDown may have left
        // this directory.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        file_ = (dir_ / "prefs.sqlite").string();
        Log::SetEcho(false);
    }
    void TearDown() override {
        // Comes before the removal because Close still writes unsaved changes to the file.
        Prefs::Close();
        Log::SetEcho(true);
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
    std::string file_;
};

TEST_F(PrefsTest, ValuesSurviveSaveAndReopen) {
    ASSERT_TRUE(Prefs::Open(file_));
    // Used as key and as value. The quotes and the SQL text must be stored as plain data and not
    // end up inside a statement.
    const std::string tricky = "it's \"quoted\"; DROP TABLE prefs; --";
    Prefs::SetInt("levelIndex", 12);
    Prefs::SetFloat("volume", 0.75f);
    Prefs::SetString("Zenlo.HyperCasual.SystemService.SaveData", "{\"a\":1}");
    Prefs::SetString(tricky, tricky);
    Prefs::SetString("empty", "");
    Prefs::SetInt("gone", 1);
    ASSERT_TRUE(Prefs::Save());
    // The key is already on disk from the first save, so the second save has to remove it there
    // and not just forget it in memory.
    Prefs::DeleteKey("gone");
    ASSERT_TRUE(Prefs::Save());
    Prefs::Close();

    ASSERT_TRUE(Prefs::Open(file_));
    EXPECT_EQ(Prefs::GetInt("levelIndex"), 12);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("volume"), 0.75f);
    EXPECT_EQ(Prefs::GetString("Zenlo.HyperCasual.SystemService.SaveData"), "{\"a\":1}");
    EXPECT_EQ(Prefs::GetString(tricky), tricky);
    EXPECT_TRUE(Prefs::HasKey("empty"));
    EXPECT_FALSE(Prefs::HasKey("gone"));
    // A value read as another type gives the fallback.
    EXPECT_EQ(Prefs::GetInt("volume", -1), -1);
    EXPECT_EQ(Prefs::GetString("levelIndex", "none"), "none");
    EXPECT_EQ(Prefs::GetInt("missing", 5), 5);
}

TEST_F(PrefsTest, OnlySavedChangesAreDurable) {
    ASSERT_TRUE(Prefs::Open(file_));
    Prefs::SetInt("killCount", 3);
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetInt("killCount", 4);
    // A second connection sees the file as a crash would leave it.
    {
        std::string copy = (dir_ / "copy.sqlite").string();
        std::filesystem::copy_file(file_, copy);
        // In write-ahead mode SQLite may still hold committed changes in this file, so a copy of
        // the database alone could lack the saved 3. Both copies are made before Close, which
        // would write the 4.
        if (std::filesystem::exists(file_ + "-wal"))
            std::filesystem::copy_file(file_ + "-wal", copy + "-wal");
        Prefs::Close();  // saves 4 into the original
        ASSERT_TRUE(Prefs::Open(copy));
        EXPECT_EQ(Prefs::GetInt("killCount"), 3);
        Prefs::Close();
    }
    ASSERT_TRUE(Prefs::Open(file_));
    EXPECT_EQ(Prefs::GetInt("killCount"), 4);
}

// Saves after the first write only what changed since; every order of set and delete must end up
// on disk as it ends in memory.
TEST_F(PrefsTest, ChangesBetweenSavesReachTheStore) {
    ASSERT_TRUE(Prefs::Open(file_));
    Prefs::SetString("record", "a longer first version of the record");
    Prefs::SetString("gone", "x");
    Prefs::SetInt("back", 1);
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetString("record", "shorter");
    // Deleted and then set: the store must end with 2. The key "gone" goes the other way, set and
    // then deleted, and must end up missing.
    Prefs::DeleteKey("back");
    Prefs::SetInt("back", 2);
    Prefs::SetInt("gone", 5);  // another type under the same key
    Prefs::DeleteKey("gone");
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetString("record", "third");  // not saved: Close saves it
    Prefs::Close();

    ASSERT_TRUE(Prefs::Open(file_));
    EXPECT_EQ(Prefs::GetString("record"), "third");
    EXPECT_EQ(Prefs::GetInt("back"), 2);
    EXPECT_FALSE(Prefs::HasKey("gone"));
}

TEST_F(PrefsTest, DeleteAllIsSavedAtOnce) {
    ASSERT_TRUE(Prefs::Open(file_));
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    ASSERT_TRUE(Prefs::Save());
    Prefs::DeleteAll();
    // Set after DeleteAll but before the save, so it must outlive the clearing that is written in
    // the same save.
    Prefs::SetInt("c", 3);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(file_));
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_EQ(Prefs::GetInt("c"), 3);
}

TEST_F(PrefsTest, OpensLazilyInTheDataDirectory) {
    // Closed first so that the next call has to open the store itself, with the path set below.
    Prefs::Close();
    DataPaths::SetPersistentDataPath((dir_ / "data").string());
    Prefs::SetInt("x", 1);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "prefs.sqlite"));
    Prefs::Close();
}

TEST_F(PrefsTest, ADamagedStoreIsSetAsideAndANewOneStarted) {
    std::ofstream(file_) << "this is not a database, just some bytes that a crash might leave behind";
    std::vector<std::string> errors;
    // Subscribed before Open, since the damage is reported while opening.
    int id = Log::Subscribe([&](std::string_view m, std::string_view, LogLevel) { errors.emplace_back(m); });
    // Opening succeeds in spite of the damage, because the bad file is moved to a .corrupt name
    // and an empty store takes its place.
    EXPECT_TRUE(Prefs::Open(file_));
    Log::Unsubscribe(id);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("damaged"), std::string::npos) << errors.front();
    EXPECT_TRUE(std::filesystem::exists(file_ + ".corrupt"));
    Prefs::SetInt("fresh", 1);
    EXPECT_TRUE(Prefs::Save());
}

/// Runs the writer with its output on a pipe; returns its pid.
pid_t StartWriter(const std::string& file, int& readFd) {
    // Returns -1 when the pipe or the spawn fails, and sets readFd only on success; the caller
    // then owns that descriptor and has to close it.
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    const char* argv[] = {PREFS_WRITER, file.c_str(), nullptr};
    pid_t pid = -1;
    int rc = posix_spawn(&pid, PREFS_WRITER, &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its copy of the write end. While it stayed open, the final read after
    // the kill would wait forever instead of seeing the end of the output.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return -1;
    }
    readFd = fds[0];
    return pid;
}

/// The last complete line of what the writer printed (every value it reported saved).
int LastReported(const std::string& output) {
    // A kill can cut the last line short, so text after the last newline is ignored: "12\n13\n1"
    // gives 13. Output without a newline means that nothing was reported, and gives 0.
    size_t end = output.rfind('\n');
    if (end == std::string::npos) return 0;
    size_t start = output.rfind('\n', end - 1);
    start = start == std::string::npos ? 0 : start + 1;
    return std::stoi(output.substr(start, end - start));
}

TEST_F(PrefsTest, SurvivesKillNineInTheMiddleOfWrites) {
    // A new seed each run varies the moments of the kills; the trace prints it on failure so that
    // the same waits can be drawn again.
    unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> waitMs(2, 60);
    // The largest counter found on disk so far. The rounds share one file, so a later round that
    // finds less has lost a finished save.
    int highest = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fd = -1;
        pid_t pid = StartWriter(file_, fd);
        ASSERT_GT(pid, 0);
        // Non-blocking reads while it runs, so the pipe never fills and stalls the writer.
        fcntl(fd, F_SETFL, O_NONBLOCK);
        std::string output;
        char buf[4096];
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs(rng));
        while (std::chrono::steady_clock::now() < until) {
            ssize_t n = read(fd, buf, sizeof buf);
            if (n > 0) output.append(buf, static_cast<size_t>(n));
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // Proves that the signal ended the writer. Had it exited by itself, the round would not
        // have tested a kill.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        // Back to blocking reads: the writer is gone, so the loop collects what is left in the
        // pipe and stops when read returns 0.
        fcntl(fd, F_SETFL, 0);
        for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) output.append(buf, static_cast<size_t>(n));
        close(fd);

        int reported = LastReported(output);
        ASSERT_TRUE(Prefs::Open(file_)) << "the store does not open after the kill";
        int stored = Prefs::GetInt("counter", 0);  // 0: killed before its first save
        // More than reported is fine, since the kill may fall between a finished save and the line
        // that announces it. Less would mean that a reported save was lost.
        EXPECT_GE(stored, reported);
        EXPECT_GE(stored, highest);
        if (stored > 0) {
            // Values of one Save land together or not at all.
            EXPECT_EQ(Prefs::GetString("check"), "value-" + std::to_string(stored));
            EXPECT_FLOAT_EQ(Prefs::GetFloat("half"), static_cast<float>(stored) / 2);
        }
        highest = std::max(highest, stored);
        Prefs::Close();
    }
    // Guards against a test that passes without checking anything because each kill came before
    // the first save.
    EXPECT_GT(highest, 0) << "the writer never completed a save";
}
}  // namespace

// Puts "group-a" in the database file by a checkpoint and "group-b" in the log by a save, so the
// value read back tells which of the two files it came from.
TEST_F(PrefsTest, CheckpointsEmptyTheLogAndDamageToItIsLogged) {
    ASSERT_TRUE(Prefs::Open(file_));
    Prefs::SetString("ab", "group-a");
    Prefs::Checkpoint();
    EXPECT_EQ(std::filesystem::file_size(file_ + "-wal"), 0u) << "everything is in the database file";
    Prefs::SetString("ab", "group-b");
    ASSERT_TRUE(Prefs::Save());

    // A crash now leaves the last save in the log only; a damaged log loses it, and says so.
    const std::string copy = (dir_ / "copy.sqlite").string();
    std::filesystem::copy_file(file_, copy);
    std::filesystem::copy_file(file_ + "-wal", copy + "-wal");
    {
        std::fstream wal(copy + "-wal", std::ios::in | std::ios::out | std::ios::binary);
        // Ten bytes before the end lies in the page data of the last log frame. SQLite checks each
        // frame by a checksum and ignores the log from the first bad one on, so the changed byte
        // costs the last save while the database file stays readable.
        wal.seekp(-10, std::ios::end);
        wal.put('\x5a');
    }
    Prefs::Close();
    EXPECT_FALSE(std::filesystem::exists(file_ + "-wal")) << "closing leaves no log behind";

    std::vector<std::string> errors;
    // Keeps messages of error level alone, so that other log lines do not upset the exact count
    // below.
    const int id = Log::Subscribe([&](std::string_view m, std::string_view, LogLevel l) {
        if (l == LogLevel::Error) errors.emplace_back(m);
    });
    ASSERT_TRUE(Prefs::Open(copy));
    Log::Unsubscribe(id);
    // The older value shows that the store fell back to the checkpointed state instead of failing
    // to open.
    EXPECT_EQ(Prefs::GetString("ab"), "group-a");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("write-ahead log"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("AB groups"), std::string::npos) << errors[0];

    // A clean log is no news.
    Prefs::Close();
    // The original was closed normally, so its last save is there although the damaged copy lost
    // it.
    ASSERT_TRUE(Prefs::Open(file_));
    EXPECT_EQ(Prefs::GetString("ab"), "group-b");
}
