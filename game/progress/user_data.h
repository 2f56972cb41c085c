#pragma once
// The player's saved progress, kept in "user_data.txt" inside the salted envelope.
#include <cstdint>
#include <string>
#include <vector>

class FieldVisitor;
class MasterData;

class UserData {
public:
    static constexpr const char* FileName = "user_data.txt";
    static constexpr int32_t MinVersion = 1;

    /// Reads the file (a missing or undecodable one gives a new record with the old key-value progress
    /// migrated; an undecodable one is first kept as ".corrupt"), repairs negative counters, saves and
    /// returns the record. When the file cannot be read at all (permissions, I/O) the run plays on
    /// a new record that is never saved, so the file is left as it is.
    static UserData Load();
    /// Writes the record; does nothing (logged once) when the load could not read the file.
    void Save();
    void Delete();
    /// Keeps the hand fields to rows of the table; does not save.
    void Validate(const MasterData& master);
    /// A completed level: the next index, saved.
    void ClearLevel();
    /// A failed level: saved unchanged.
    void FailLevel();
    /// `level` + 1, staying at the largest index instead of wrapping; not saved.
    void AdvanceLevel();
    /// `killCount` + 1, staying at the largest count instead of wrapping.
    void AddKill();

    /// JSON member order is this order.
    void Fields(FieldVisitor& v);

    /// The selected hand (a HandMaster name).
    std::string handName;
    /// Index of the current level over the whole play history.
    int32_t level = 0;
    int32_t version = 1;
    /// Total enemies killed.
    int32_t killCount = 0;
    /// Owned hands, each once.
    std::vector<std::string> handNames;
    /// Hands offered and not taken.
    std::vector<std::string> skippedHandNames;

private:
    bool saveBlocked_ = false;  // the file could not be read: overwriting it could destroy progress
    bool blockLogged_ = false;
};
