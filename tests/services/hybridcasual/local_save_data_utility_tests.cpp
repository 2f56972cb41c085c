/*
 * Checks the storage layer that turns a record into JSON, XORs it with a salted key and writes it
 * behind a 4-byte salt. Save and TryLoad are tested through real files in a temporary directory,
 * while Wrap, Unwrap and XOR are tested on bytes in memory with a fixed salt. Failures are
 * reported by a false result or a log entry, so the tests capture the log and count its lines. A
 * failed save must leave the earlier file readable.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "services/hybridcasual/local_save_data_utility.h"
#include "tests/services/log_capture.h"
#include "tests/services/temp_data_dir.h"

using Zenlo::HybridCasual::LocalSaveDataUtility;

namespace {
constexpr const char* kKey = "K3y-8byt";

// Fields is the one description of the layout, used for both saving and loading. Equality covers
// all three members, so a field lost on the way fails the round trip.
struct Record {
    std::string name;
    int32_t level = 0;
    std::vector<std::string> list;
    void Fields(FieldVisitor& v) {
        v("name", name);
        v("level", level);
        v("list", list);
    }
    bool operator==(const Record&) const = default;
};

// Has no fields and so becomes "{}", the smallest JSON object.
struct Empty {
    void Fields(FieldVisitor&) {}
};

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
}  // namespace

TEST(LocalSaveDataUtility, RoundTripWithAFreshSaltEachTime) {
    TempDataDir dir;
    Record saved{"HandPunch", 12, {"a", "b"}};
    LocalSaveDataUtility::Save(saved, "r.txt", kKey);
    std::vector<uint8_t> first = ReadBytes(LocalSaveDataUtility::FilePath("r.txt"));
    std::optional<Record> loaded;
    ASSERT_TRUE(LocalSaveDataUtility::TryLoad("r.txt", kKey, loaded));
    EXPECT_EQ(*loaded, saved);

    // The same record again: another salt, other bytes, same content.
    std::vector<uint8_t> second;
    // A random salt can repeat by chance, so the save is tried up to 8 times until the bytes
    // differ.
    for (int i = 0; i < 8 && (second.empty() || second == first); ++i) {
        LocalSaveDataUtility::Save(saved, "r.txt", kKey);
        second = ReadBytes(LocalSaveDataUtility::FilePath("r.txt"));
    }
    EXPECT_NE(first, second);
    ASSERT_TRUE(LocalSaveDataUtility::TryLoad("r.txt", kKey, loaded));
    EXPECT_EQ(*loaded, saved);
}

TEST(LocalSaveDataUtility, EnvelopeLayout) {
    // Salt 0x04030201 little-endian; salted key byte i = key[i] ^ salt[i % 4].
    std::vector<uint8_t> file = LocalSaveDataUtility::Wrap("{}", "AB", 0x04030201);
    ASSERT_EQ(file.size(), 6u);
    EXPECT_EQ((std::vector<uint8_t>(file.begin(), file.begin() + 4)), (std::vector<uint8_t>{1, 2, 3, 4}));
    // 'A' is 0x41, and 0x41 ^ 1 = 0x40, so '{' (0x7B) is stored as 0x3B. In the same way 'B' ^ 2 =
    // 0x40 turns '}' (0x7D) into 0x3D.
    EXPECT_EQ(file[4], '{' ^ ('A' ^ 1));
    EXPECT_EQ(file[5], '}' ^ ('B' ^ 2));
    EXPECT_EQ(LocalSaveDataUtility::Unwrap(file, "AB", "test"), "{}");

    TempDataDir dir;
    Empty empty;
    LocalSaveDataUtility::Save(empty, "empty.txt", kKey);
    // Four bytes of salt and two braces: the envelope adds nothing else.
    EXPECT_EQ(ReadBytes(LocalSaveDataUtility::FilePath("empty.txt")).size(), 6u);
}

TEST(LocalSaveDataUtility, UnreadableFilesFailWithALoggedError) {
    TempDataDir dir;
    Record saved{"x", 1, {}};
    LocalSaveDataUtility::Save(saved, "r.txt", kKey);
    const std::string path = LocalSaveDataUtility::FilePath("r.txt");
    // Starts with a value, so that the empty optional below proves TryLoad clears it on failure.
    std::optional<Record> loaded = Record{};

    {
        LogCapture log;
        // The envelope carries no check value, so a wrong key shows only in decoded text that
        // cannot be used.
        EXPECT_FALSE(LocalSaveDataUtility::TryLoad("r.txt", "WrongKey", loaded));
        EXPECT_FALSE(loaded.has_value());
        EXPECT_EQ(log.Count(LogLevel::Exception, "r.txt"), 1);
    }
    {
        LogCapture log;
        // Three bytes cannot even hold the salt, and the logged message gives the size.
        WriteBytes(path, {1, 2, 3});
        EXPECT_FALSE(LocalSaveDataUtility::TryLoad("r.txt", kKey, loaded));
        EXPECT_EQ(log.Count(LogLevel::Exception, "3 bytes"), 1);
    }
    {
        LogCapture log;
        // Key and JSON are both valid here; only the type of one field is wrong, and the message
        // has to name that field.
        WriteBytes(path, LocalSaveDataUtility::Wrap("{\"level\": \"twelve\"}", kKey, 7));
        EXPECT_FALSE(LocalSaveDataUtility::TryLoad("r.txt", kKey, loaded));
        EXPECT_EQ(log.Count(LogLevel::Exception, "level"), 1);
    }
    {
        LogCapture log;
        LocalSaveDataUtility::Delete("r.txt");
        EXPECT_FALSE(LocalSaveDataUtility::Exists("r.txt"));
        EXPECT_FALSE(LocalSaveDataUtility::TryLoad("r.txt", kKey, loaded));
        // Deleting a file that is already gone must stay silent too.
        LocalSaveDataUtility::Delete("r.txt");
        EXPECT_TRUE(log.lines.empty()) << "a missing file is not an error";
    }
}

// Save writes to a ".tmp" path beside the target first, so a failure there leaves r.txt untouched.
// The failure is logged and not thrown to the caller.
TEST(LocalSaveDataUtility, AFailedWriteKeepsThePreviousFile) {
    TempDataDir dir;
    Record good{"good", 1, {}};
    LocalSaveDataUtility::Save(good, "r.txt", kKey);
    // A directory where the temporary file would go makes the write fail, even for root.
    std::filesystem::create_directory(LocalSaveDataUtility::FilePath("r.txt") + ".tmp");
    {
        LogCapture log;
        Record bad{"bad", 2, {}};
        LocalSaveDataUtility::Save(bad, "r.txt", kKey);
        EXPECT_EQ(log.Count(LogLevel::Exception, "r.txt.tmp"), 1);
    }
    std::optional<Record> loaded;
    ASSERT_TRUE(LocalSaveDataUtility::TryLoad("r.txt", kKey, loaded));
    EXPECT_EQ(*loaded, good);
}

// Key bytes alternate over the data: 1 ^ 0xFF = 0xFE, 2 ^ 0x0F = 0x0D, 3 ^ 0xFF = 0xFC, 4 ^ 0x0F =
// 0x0B, 5 ^ 0xFF = 0xFA. An empty key has nothing to cycle through and returns the data unchanged.
TEST(LocalSaveDataUtility, XorCyclesTheKey) {
    const std::vector<uint8_t> data{1, 2, 3, 4, 5};
    const std::vector<uint8_t> key{0xFF, 0x0F};
    EXPECT_EQ(LocalSaveDataUtility::XOR(data, key), (std::vector<uint8_t>{0xFE, 0x0D, 0xFC, 0x0B, 0xFA}));
    EXPECT_EQ(LocalSaveDataUtility::XOR(data, {}), data);
}
