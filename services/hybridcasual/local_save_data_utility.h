#pragma once
// Records saved as JSON inside a lightly scrambled envelope, so that save files are not edited by
// hand: a 4-byte little-endian random salt, then the JSON's UTF-8 bytes XOR the salted key (key byte
// i XOR salt byte i mod 4). Not encryption: it only deters casual editing.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json_record.h"
#include "engine/core/log.h"

namespace Zenlo::HybridCasual {

class LocalSaveDataUtility {
public:
    /// The persistent data directory + "/" + `fileName`.
    static std::string FilePath(std::string_view fileName);

    /// Writes `data` as JSON in a fresh envelope, replacing the old file atomically. Failures are logged.
    template <HasFields T>
    static void Save(T& data, std::string_view fileName, std::string_view key) {
        SaveJson(JsonRecord::ToJson(data), fileName, key);
    }
    /// How a load went. `Unreadable` is an I/O or permission error: the file may be fine, so it
    /// is no reason to start a new record over it.
    enum class LoadStatus { Loaded, Missing, Damaged, Unreadable };

    /// Reads and decodes the file; every failure but a missing file is logged.
    template <HasFields T>
    static LoadStatus Load(std::string_view fileName, std::string_view key, std::optional<T>& data) {
        data.reset();
        LoadStatus status = LoadStatus::Loaded;
        std::optional<std::vector<uint8_t>> bytes = ReadFile(fileName, status);
        if (!bytes) return status;
        return TryLoadBytes(*bytes, key, data, FilePath(fileName)) ? LoadStatus::Loaded : LoadStatus::Damaged;
    }
    /// False (and `data` none) for a missing file; other failures are also logged.
    template <HasFields T>
    static bool TryLoad(std::string_view fileName, std::string_view key, std::optional<T>& data) {
        return Load(fileName, key, data) == LoadStatus::Loaded;
    }
    /// Decodes an envelope already in memory; `source` names it in error messages.
    template <HasFields T>
    static bool TryLoadBytes(std::span<const uint8_t> bytes, std::string_view key, std::optional<T>& data,
                             std::string_view source) {
        data.reset();
        std::optional<std::string> json = Unwrap(bytes, key, source);
        if (!json) return false;
        T record{};
        std::string error;
        if (!JsonRecord::FromJson(*json, record, &error)) {
            Log::Exception("LocalSaveDataUtility: " + std::string(source) +
                           " is not a valid record: " + error);
            return false;
        }
        data = std::move(record);
        return true;
    }

    static bool Exists(std::string_view fileName);
    /// Moves a file that did not decode to `fileName` + ".corrupt" (replacing an older copy), so a
    /// new save cannot destroy what may still be recovered. False (logged) when it cannot be moved.
    static bool KeepDamaged(std::string_view fileName);
    /// Removes the file; a missing file is no error.
    static void Delete(std::string_view fileName);

    /// A new array with byte i = data[i] XOR key[i mod key length] (an empty key changes nothing).
    static std::vector<uint8_t> XOR(std::span<const uint8_t> data, std::span<const uint8_t> key);
    /// The envelope of `json` with the given salt.
    static std::vector<uint8_t> Wrap(std::string_view json, std::string_view key, int32_t salt);
    /// The JSON text inside an envelope; none (logged) when it is shorter than the salt or the key is empty.
    static std::optional<std::string> Unwrap(std::span<const uint8_t> bytes, std::string_view key,
                                             std::string_view source);

private:
    static void SaveJson(const std::string& json, std::string_view fileName, std::string_view key);
    static std::optional<std::vector<uint8_t>> ReadFile(std::string_view fileName, LoadStatus& status);
};

}  // namespace Zenlo::HybridCasual
