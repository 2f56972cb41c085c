// The save file survives the writer being killed at any moment: every kill leaves a file that loads.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <thread>

#include "game/progress/user_data.h"
#include "services/hybridcasual/local_save_data_utility.h"
#include "tests/services/log_capture.h"
#include "tests/services/temp_data_dir.h"

using Zenlo::HybridCasual::LocalSaveDataUtility;

// Each run starts a separate writer process, waits for its first save, kills it after a random
// delay and loads what is left. The runs share one data folder, so each writer begins on top of
// the file the previous kill left behind.
TEST(SaveCrash, KillDuringSaveLoopAlwaysLeavesALoadableFile) {
    TempDataDir data;
    LogCapture log;
    // A fixed seed repeats the same series of delays on every execution of the test.
    std::mt19937 random(20240611);
    int previousLevel = -1;
    for (int run = 0; run < 60; ++run) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::dup2(ready[1], STDOUT_FILENO);
            ::execl(SAVE_LOOP_WRITER, SAVE_LOOP_WRITER, data.path.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        char line[8] = {};
        // Blocks until the writer prints after its first complete save, so a file exists before
        // any kill. If the program cannot be started the pipe closes and the read returns 0.
        ASSERT_GT(::read(ready[0], line, sizeof line - 1), 0) << "the writer did not start";
        ::close(ready[0]);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Confirms that the writer died from the signal and had not ended by itself earlier.
        ASSERT_TRUE(WIFSIGNALED(status));

        std::optional<UserData> loaded;
        ASSERT_TRUE(LocalSaveDataUtility::TryLoad(UserData::FileName, FLING_SAVE_KEY, loaded))
            << "run " << run;
        // The writer sets killCount to three times the level, so level 7 must come with 21. Any
        // other pair would mix two saves.
        EXPECT_EQ(loaded->killCount, loaded->level * 3) << "a record from one save, not a mix";
        EXPECT_GE(loaded->level, 0);
        previousLevel = loaded->level;
    }
    EXPECT_GE(previousLevel, 0);
    EXPECT_EQ(log.Count(LogLevel::Exception, ""), 0);
}
