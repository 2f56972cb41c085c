/*
 * Turns JSON text into salted file bytes and back, and does the file work around it. Saving goes
 * from SaveJson through Wrap to an atomic write; loading goes from ReadFile to Unwrap, after which
 * the header's templates parse the text. Both directions derive the same salted key from the
 * caller's key and the four salt bytes at the front of the file, so a change to one must be
 * matched in the other. Failures are logged and reported as a status, an empty result or false
 * where the caller has to react.
 */
#include "services/hybridcasual/local_save_data_utility.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "engine/core/data_paths.h"
#include "services/zenlo/file_writer.h"

namespace Zenlo::HybridCasual {
namespace {
// Views the characters without copying them, so the text must outlive the span.
std::span<const uint8_t> Bytes(std::string_view s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// The salt has its own generator: drawing it from the seeded game random source would make
// gameplay depend on how often the game saved.
int32_t DrawSalt() {
    static std::mt19937 generator{std::random_device{}()};
    // The 64-bit type holds the bounds without overflow; INT32_MAX itself is never drawn.
    std::uniform_int_distribution<int64_t> range(INT32_MIN, static_cast<int64_t>(INT32_MAX) - 1);
    return static_cast<int32_t>(range(generator));
}

// The result is as long as the key, and the 4 salt bytes repeat over it: in an 8-byte key, bytes 0
// and 4 both use salt[0]. `salt` must point to at least 4 bytes.
std::vector<uint8_t> SaltedKey(std::string_view key, const uint8_t salt[4]) {
    return LocalSaveDataUtility::XOR(Bytes(key), std::span<const uint8_t>(salt, 4));
}
}  // namespace

std::string LocalSaveDataUtility::FilePath(std::string_view fileName) {
    return DataPaths::PersistentDataPath() + "/" + std::string(fileName);
}

// Applying the same key twice gives the data back, which is why Wrap and Unwrap can share one
// scheme.
std::vector<uint8_t> LocalSaveDataUtility::XOR(std::span<const uint8_t> data, std::span<const uint8_t> key) {
    std::vector<uint8_t> out(data.begin(), data.end());
    // Also keeps the modulo below from dividing by zero.
    if (key.empty()) return out;
    for (size_t i = 0; i < data.size(); ++i) out[i] ^= key[i % key.size()];
    return out;
}

std::vector<uint8_t> LocalSaveDataUtility::Wrap(std::string_view json, std::string_view key, int32_t salt) {
    // The shifts work on the unsigned bits, so a negative salt is split like any other: 0x01020304
    // is stored as 04 03 02 01.
    const uint32_t bits = static_cast<uint32_t>(salt);
    const uint8_t saltBytes[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                                  static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
    const std::vector<uint8_t> salted = SaltedKey(key, saltBytes);
    std::vector<uint8_t> file(4 + json.size());
    for (size_t i = 0; i < 4; ++i) file[i] = saltBytes[i];
    // The key position counts from the start of the text, not of the file, as Unwrap does after
    // cutting off the salt. For example '{' (0x7B) with key byte 0x41 and salt byte 0x04 is stored
    // as 0x7B ^ 0x45 = 0x3E.
    for (size_t j = 0; j < json.size(); ++j)
        file[4 + j] = static_cast<uint8_t>(json[j]) ^ (salted.empty() ? 0 : salted[j % salted.size()]);
    return file;
}

// Cannot tell a wrong key from a right one: it then returns garbage text, which has to fail in the
// JSON parser. A file of exactly 4 bytes gives an empty text.
std::optional<std::string> LocalSaveDataUtility::Unwrap(std::span<const uint8_t> bytes, std::string_view key,
                                                        std::string_view source) {
    if (key.empty()) {
        Log::Exception("LocalSaveDataUtility: empty key for " + std::string(source));
        return std::nullopt;
    }
    if (bytes.size() < 4) {
        Log::Exception("LocalSaveDataUtility: " + std::string(source) + " holds " +
                       std::to_string(bytes.size()) + " bytes, fewer than its 4-byte salt");
        return std::nullopt;
    }
    std::vector<uint8_t> text = XOR(bytes.subspan(4), SaltedKey(key, bytes.data()));
    return std::string(text.begin(), text.end());
}

void LocalSaveDataUtility::SaveJson(const std::string& json, std::string_view fileName,
                                    std::string_view key) {
    const std::string path = FilePath(fileName);
    if (key.empty()) {
        Log::Exception("LocalSaveDataUtility: empty key; " + path + " is not written");
        return;
    }
    // Each write draws a new salt, so saving the same record twice normally gives different bytes.
    if (std::optional<std::string> error =
            Zenlo::FileWriter::WriteAtomically(path, Wrap(json, key, DrawSalt())))
        Log::Exception("LocalSaveDataUtility: " + *error);
}

std::optional<std::vector<uint8_t>> LocalSaveDataUtility::ReadFile(std::string_view fileName,
                                                                   LoadStatus& status) {
    std::string error;
    bool missing = false;
    std::optional<std::vector<uint8_t>> bytes =
        Zenlo::FileWriter::ReadAll(FilePath(fileName), &error, &missing);
    if (!bytes && !missing) Log::Exception("LocalSaveDataUtility: " + error);
    // Loaded means here only that the bytes were read; Load turns it into Damaged when they do not
    // decode.
    status = bytes ? LoadStatus::Loaded : missing ? LoadStatus::Missing : LoadStatus::Unreadable;
    return bytes;
}

// Renames instead of copying, so after success the original path is free for a new record.
// UserData::Load blocks saving when this returns false.
bool LocalSaveDataUtility::KeepDamaged(std::string_view fileName) {
    const std::string path = FilePath(fileName);
    if (::rename(path.c_str(), (path + ".corrupt").c_str()) != 0) {
        Log::Exception("LocalSaveDataUtility: cannot keep the unreadable " + path + " as " + path +
                       ".corrupt: " + std::strerror(errno));
        return false;
    }
    Log::Error("LocalSaveDataUtility: " + path + " did not decode; kept as " + path + ".corrupt");
    return true;
}

bool LocalSaveDataUtility::Exists(std::string_view fileName) {
    std::error_code ec;
    // The error-code overload does not throw on a file system error; such a lookup reads as not
    // existing.
    return std::filesystem::exists(FilePath(fileName), ec);
}

void LocalSaveDataUtility::Delete(std::string_view fileName) {
    std::error_code ec;
    // Removing a missing file sets no error code, so only real failures are logged.
    std::filesystem::remove(FilePath(fileName), ec);
    if (ec) Log::Exception("LocalSaveDataUtility: cannot delete " + FilePath(fileName) + ": " + ec.message());
}

}  // namespace Zenlo::HybridCasual
