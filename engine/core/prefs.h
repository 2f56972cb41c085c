#pragma once
// The persistent key-value store (SQLite in the data directory). Values live in memory; Save
// commits them in one transaction, so a crash leaves the last completed Save intact.
#include <string>
#include <string_view>

class Prefs {
public:
    /// Opens (creating if needed) the store at `file`; false and logged on failure. Opened lazily
    /// at DataPaths::PersistentDataPath() + "/prefs.sqlite" on first use otherwise.
    static bool Open(const std::string& file);
    /// Saves, moves the write-ahead log into the database file and closes it.
    static void Close();
    /// Saves and moves the write-ahead log into the database file, so that the store no longer
    /// depends on the log (which a crash or a full disk can leave damaged). At level ends and exit.
    static void Checkpoint();

    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int fallback = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Writes every change since the last Save durably. False (and logged) if the write failed.
    static bool Save();
};
