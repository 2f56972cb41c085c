/*
 * Runs FileWriter's asynchronous saves and loads on real files in a temporary data directory, and
 * checks the helper that builds their paths. Callbacks arrive through MainThreadQueue, so a test
 * makes its requests and then pumps the queue until they have been answered. TempDataDir has to
 * come first in each test, since the paths are built from the directory it sets.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/main_thread_queue.h"
#include "services/zenlo/file_writer.h"
#include "services/zenlo/save_data_path_util.h"
#include "tests/services/temp_data_dir.h"

using Zenlo::FileWriter;
using Zenlo::SaveDataPathUtil;

namespace {
/// Delivers main-thread callbacks until `done` holds (a frame loop in miniature).
template <class F>
bool PumpUntil(F done) {
    // At most 2000 rounds of at least 1 ms each, so a callback that never comes fails the test
    // after a few seconds instead of hanging it.
    for (int i = 0; i < 2000 && !done(); ++i) {
        MainThreadQueue::Deliver();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked again because the last delivery may have met the condition just as the rounds ran out.
    return done();
}

std::string Text(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}
}  // namespace

TEST(FileWriter, WritesRunOneAfterAnotherInRequestOrder) {
    TempDataDir dir;
    MainThreadQueue::Clear();
    FileWriter writer;
    const std::string path = SaveDataPathUtil::MakeFullPath("out.txt");
    std::vector<std::string> events;
    writer.SaveAsync(path, std::string_view("first"), [&](const std::optional<std::string>& error) {
        events.push_back("first done:" + error.value_or("ok"));
        // The second write has not started: the file still holds the first text.
        std::string error2;
        // Read inside the first callback: had the second write been started as soon as the first
        // finished, this could already show "second".
        events.push_back("file:" + Text(*FileWriter::ReadAll(path, &error2)));
    });
    writer.SaveAsync(path, std::string_view("second"), [&](const std::optional<std::string>& error) {
        events.push_back("second done:" + error.value_or("ok"));
    });
    // Nothing has been delivered yet, so both requests still count, however far the disk work has
    // got.
    EXPECT_EQ(writer.PendingCount(), 2u);
    ASSERT_TRUE(PumpUntil([&] { return writer.PendingCount() == 0; }));
    EXPECT_EQ(events, (std::vector<std::string>{"first done:ok", "file:first", "second done:ok"}));

    std::vector<uint8_t> loaded;
    bool loadedDone = false;
    // Loads are static and take no place in the writer's queue, so this one starts only after the
    // pending count has reached zero.
    FileWriter::LoadBinaryAsync(path,
                                [&](std::vector<uint8_t> bytes, const std::optional<std::string>& error) {
                                    EXPECT_FALSE(error);
                                    loaded = std::move(bytes);
                                    loadedDone = true;
                                });
    ASSERT_TRUE(PumpUntil([&] { return loadedDone; }));
    EXPECT_EQ(Text(loaded), "second");
}

TEST(FileWriter, ErrorsReachTheCallback) {
    TempDataDir dir;
    MainThreadQueue::Clear();
    FileWriter writer;
    std::optional<std::string> writeError;
    // Kept apart from the error, so that a callback without an error differs from one that never
    // ran.
    bool written = false;
    writer.SaveAsync(SaveDataPathUtil::MakeFullPath("no/such/dir/out.txt"), std::string_view("x"),
                     [&](const std::optional<std::string>& error) {
                         writeError = error;
                         written = true;
                     });
    std::optional<std::string> loadError;
    bool loaded = false;
    FileWriter::LoadBinaryAsync(SaveDataPathUtil::MakeFullPath("missing.bin"),
                                [&](std::vector<uint8_t>, const std::optional<std::string>& error) {
                                    loadError = error;
                                    loaded = true;
                                });
    // Waits for both flags, as the save and the load may finish in either order.
    ASSERT_TRUE(PumpUntil([&] { return written && loaded; }));
    EXPECT_TRUE(writeError.has_value());
    EXPECT_TRUE(loadError.has_value());
}

TEST(SaveDataPathUtil, PathsAreInTheDataDirectory) {
    TempDataDir dir;
    EXPECT_EQ(SaveDataPathUtil::GetFolderPath(), dir.path.string());
    EXPECT_EQ(SaveDataPathUtil::MakeFullPath("a/b.txt"), (dir.path / "a/b.txt").string());
}
