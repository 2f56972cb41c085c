/*
 * Holds typed key-value settings in a memory map backed by a SQLite table. Unless Open was called,
 * the first access opens the store at a default path; loading fills the map, and getters and
 * setters then work on memory alone. Setters and deletions record what differs from the file, and
 * Save writes that difference in one transaction. Checkpoint and Close save as well, and Close
 * then drops the state so that a later access opens the store again. If the database cannot be
 * opened, the settings still work but last only until Close or exit.
 */
#include "engine/core/prefs.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <type_traits>
#include <variant>

#include "engine/core/data_paths.h"
#include "engine/core/log.h"

namespace {
using Value = std::variant<int, float, std::string>;
struct Entry {
    Value value;
    bool changed = false;  // since the last Save
};

// The map is the current truth; the changed flags, deleted and cleared describe how the file lags
// behind it. A null db with openTried set means the store runs in memory only.
struct State {
    sqlite3* db = nullptr;
    bool openTried = false;  // a failed open is not retried on every call
    std::string file;
    std::map<std::string, Entry, std::less<>> values;
    bool anyChanged = false;
    std::set<std::string, std::less<>> deleted;  // since the last Save
    bool cleared = false;                        // DeleteAll since the last Save
};
State& GetState() {
    static State state;
    return state;
}

/// One prepared statement; keys and values only ever travel as bound parameters.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    // Finalizing a null statement does nothing, so a failed prepare needs no special case.
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return rc_ == SQLITE_OK; }
    sqlite3_stmt* operator*() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool IsCorruption(int rc) {
    // SQLite puts the primary code in the low byte and details above it: the extended code 779 is
    // 3 * 256 + 11, and 11 is SQLITE_CORRUPT.
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

/// Opens and reads the store; the SQLite result code of the first failure, SQLITE_OK otherwise.
int OpenAndLoad(State& s, const std::string& file) {
    // SQLite usually hands back a connection even when opening fails, so the caller must run
    // CloseDb on failure too.
    int rc = sqlite3_open_v2(file.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return rc;
    // A lock held by another connection is waited for up to two seconds before a call reports
    // busy.
    sqlite3_busy_timeout(s.db, 2000);
#ifdef __EMSCRIPTEN__
    // A page's file system has no shared memory for the log's index; in exclusive mode SQLite keeps
    // it on the heap (each tab has its own copy of the folder anyway).
    if (!Exec(s.db, "PRAGMA locking_mode=EXCLUSIVE")) return sqlite3_extended_errcode(s.db);
#endif
    // WAL with a full sync at every commit: a Save that returned survives a crash or power loss.
    if (!Exec(s.db, "PRAGMA journal_mode=WAL") || !Exec(s.db, "PRAGMA synchronous=FULL") ||
        !Exec(s.db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)"))
        return sqlite3_extended_errcode(s.db);
    // The statement is finalized when this function returns, which must come before CloseDb:
    // sqlite3_close refuses a connection with live statements.
    Statement select(s.db, "SELECT key, value FROM prefs");
    if (!select.Ok()) return sqlite3_extended_errcode(s.db);
    while ((rc = sqlite3_step(*select)) == SQLITE_ROW) {
        auto key = reinterpret_cast<const char*>(sqlite3_column_text(*select, 0));
        // The length comes from SQLite and not from a terminator, so text with embedded zero bytes
        // survives.
        std::string k(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(*select, 0)));
        // The value column has no declared type, so SQLite keeps an integer 3 and a float 3.0
        // apart, and each returns as the type it was set with.
        switch (sqlite3_column_type(*select, 1)) {
            case SQLITE_INTEGER:
                s.values[k].value = static_cast<int>(sqlite3_column_int64(*select, 1));
                break;
            case SQLITE_FLOAT:
                s.values[k].value = static_cast<float>(sqlite3_column_double(*select, 1));
                break;
            default: {
                auto text = reinterpret_cast<const char*>(sqlite3_column_text(*select, 1));
                s.values[k].value =
                    std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(*select, 1)));
            }
        }
    }
    // The loop also ends on a read error, which must reach the caller; only SQLITE_DONE means that
    // all rows were read.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The most significant byte comes first: 00 00 10 00 gives 4096.
uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

/// Frames the write-ahead log file holds by its size (0 when there is none). SQLite drops frames
/// whose checksums fail without a word; comparing this with the frames it kept tells of damage.
int64_t WalFramesOnDisk(const std::string& file) {
    std::FILE* wal = std::fopen((file + "-wal").c_str(), "rb");
    if (!wal) return 0;
    unsigned char header[32] = {};
    const bool haveHeader = std::fread(header, 1, sizeof header, wal) == sizeof header;
    std::fseek(wal, 0, SEEK_END);
    const long size = std::ftell(wal);
    std::fclose(wal);
    const uint32_t pageSize = haveHeader ? BigEndian32(header + 8) : 0;
    if (pageSize < 512 || size <= 32) return 0;
    // The log has a 32-byte header, then frames of a 24-byte header plus one page. With 4096-byte
    // pages, 12392 bytes give 12360 / 4120 = 3 frames; an incomplete last frame is rounded away.
    return (size - 32) / (static_cast<int64_t>(pageSize) + 24);
}

/// Frames of the log SQLite accepted at open (-1 when it cannot tell); checkpoints them all.
int CheckpointFrames(sqlite3* db) {
    int logFrames = -1, checkpointed = -1;
    if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &checkpointed) !=
        SQLITE_OK)
        return -1;
    return logFrames;
}

void CloseDb(State& s) {
    if (s.db) sqlite3_close(s.db);
    s.db = nullptr;
}

void EnsureOpen() {
    State& s = GetState();
    // After a failed open db stays null, and openTried keeps later calls working in memory without
    // another attempt.
    if (s.db || s.openTried) return;
    Prefs::Open(DataPaths::PersistentDataPath() + "/prefs.sqlite");
}

template <class T>
void Set(std::string_view key, T value) {
    EnsureOpen();
    State& s = GetState();
    // The map's transparent comparison finds an existing key without building a std::string for
    // it.
    auto it = s.values.find(key);
    if (it == s.values.end()) it = s.values.emplace(std::string(key), Entry{}).first;
    Value& v = it->second.value;
    if constexpr (std::is_same_v<T, std::string_view>) {
        // A value saved again (a settings record) reuses its text's storage.
        if (std::string* kept = std::get_if<std::string>(&v))
            kept->assign(value);
        else
            v = std::string(value);
    } else {
        // Assigning replaces the stored type as well, so a key that held text can become a number.
        v = value;
    }
    it->second.changed = true;
    s.anyChanged = true;
}

// The type must match exactly, with no conversion: after SetInt of 3, GetFloat on that key finds
// null here and returns its fallback.
template <class T>
const T* GetValue(std::string_view key) {
    EnsureOpen();
    auto& values = GetState().values;
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second.value);
}
}  // namespace

bool Prefs::Open(const std::string& file) {
    // Saves and closes the store opened before, so its pending changes do not leak into the new
    // file.
    Close();
    State& s = GetState();
    s.openTried = true;
    s.file = file;
    // Measured before opening, because the connection's own recovery and writes can change the
    // log.
    const int64_t walFrames = WalFramesOnDisk(file);
    int rc = OpenAndLoad(s, file);
    if (IsCorruption(rc)) {
        // Keep the damaged file for inspection and start a fresh store beside it.
        CloseDb(s);
        // Rows read before the damage was met are dropped, so the fresh store starts empty.
        s.values.clear();
        std::error_code ec;
        std::filesystem::rename(file, file + ".corrupt", ec);
        // The side files belong to the database just moved away and must not be applied to the new
        // one that takes its name.
        std::filesystem::remove(file + "-wal", ec);
        std::filesystem::remove(file + "-shm", ec);
        Log::Error("Prefs: \"{}\" is damaged; it was moved to \"{}.corrupt\" and a new store was started",
                   file, file);
        rc = OpenAndLoad(s, file);
    }
    if (rc != SQLITE_OK) {
        Log::Error("Prefs: cannot open \"{}\": {}; values are kept in memory only", file, sqlite3_errstr(rc));
        CloseDb(s);
        return false;
    }
    if (walFrames > 0) {
        const int kept = CheckpointFrames(s.db);
        if (kept >= 0 && kept < walFrames)
            Log::Error(
                "Prefs: the write-ahead log of \"{}\" is damaged or ends in an interrupted save: {} of "
                "its {} frames were dropped, so values saved since the last checkpoint (such as AB "
                "groups) may have been reset",
                file, walFrames - kept, walFrames);
    }
    return true;
}

void Prefs::Checkpoint() {
    State& s = GetState();
    if (!s.db) return;
    // Pending changes must be committed to the log first, or the checkpoint would not carry them
    // into the main file.
    Save();
    if (CheckpointFrames(s.db) < 0)
        Log::Warning("Prefs: checkpoint of \"{}\" failed: {}", s.file, sqlite3_errmsg(s.db));
}

void Prefs::Close() {
    State& s = GetState();
    // Saving happens only with an open database; in memory-only mode the values are simply dropped
    // below.
    if (s.db) Checkpoint();
    CloseDb(s);
    s.values.clear();
    s.anyChanged = false;
    s.deleted.clear();
    s.cleared = false;
    // Lets the next access open the store again, at the default path unless Open is called first.
    s.openTried = false;
}

void Prefs::SetInt(std::string_view key, int value) {
    Set(key, value);
}
int Prefs::GetInt(std::string_view key, int fallback) {
    const int* v = GetValue<int>(key);
    return v ? *v : fallback;
}
void Prefs::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
float Prefs::GetFloat(std::string_view key, float fallback) {
    const float* v = GetValue<float>(key);
    return v ? *v : fallback;
}
void Prefs::SetString(std::string_view key, std::string_view value) {
    Set(key, value);
}
std::string Prefs::GetString(std::string_view key, std::string_view fallback) {
    const std::string* v = GetValue<std::string>(key);
    return v ? *v : std::string(fallback);
}

// True for a stored value of whichever type, even where a getter of another type would return its
// fallback.
bool Prefs::HasKey(std::string_view key) {
    EnsureOpen();
    return GetState().values.find(key) != GetState().values.end();
}

void Prefs::DeleteKey(std::string_view key) {
    EnsureOpen();
    State& s = GetState();
    if (auto it = s.values.find(key); it != s.values.end()) {
        s.values.erase(it);
        // The row itself stays until Save. For a key set but not yet saved, the later DELETE
        // matches no row and does no harm.
        s.deleted.emplace(key);
    }
}

void Prefs::DeleteAll() {
    EnsureOpen();
    State& s = GetState();
    s.values.clear();
    // Clearing the table covers the earlier changes and deletions, so their records are dropped;
    // values set afterwards are recorded anew.
    s.anyChanged = false;
    s.deleted.clear();
    s.cleared = true;
}

bool Prefs::Save() {
    EnsureOpen();
    State& s = GetState();
    // With nothing pending, Save succeeds even when no database is open.
    if (!s.cleared && !s.anyChanged && s.deleted.empty()) return true;
    if (!s.db) {
        Log::Error("Prefs: not saved, the store \"{}\" is not open", s.file);
        return false;
    }
    auto fail = [&](const char* what) {
        // The message must be read before the rollback, which would replace the connection's last
        // error.
        Log::Error("Prefs: saving to \"{}\" failed ({}): {}", s.file, what, sqlite3_errmsg(s.db));
        Exec(s.db, "ROLLBACK");
        return false;
    };
    // IMMEDIATE takes the write lock at once, so a competing writer shows up here and not halfway
    // through the changes.
    if (!Exec(s.db, "BEGIN IMMEDIATE")) return fail("begin");
    // Runs before the inserts, so values set after DeleteAll survive it.
    if (s.cleared && !Exec(s.db, "DELETE FROM prefs")) return fail("delete all");
    Statement upsert(s.db, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)");
    Statement remove(s.db, "DELETE FROM prefs WHERE key = ?1");
    if (!upsert.Ok() || !remove.Ok()) return fail("prepare");
    // Deletions first: a key deleted and then set again ends up set.
    for (const auto& key : s.deleted) {
        // A stepped statement must be reset before it takes new bindings; on the first turn this
        // changes nothing.
        sqlite3_reset(*remove);
        // SQLITE_STATIC makes SQLite use the bytes in place without copying; they stay valid
        // because the set is not modified while the statement runs.
        sqlite3_bind_text(*remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (sqlite3_step(*remove) != SQLITE_DONE) return fail("write");
    }
    for (const auto& [key, entry] : s.values) {
        // Only touched entries are written. With a = 1 and b = 2 saved, deleting a and setting it
        // to 5 removes the row of a, inserts a = 5 and leaves b alone.
        if (!entry.changed) continue;
        sqlite3_reset(*upsert);
        sqlite3_bind_text(*upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const Value& v = entry.value;
        if (const int* i = std::get_if<int>(&v))
            sqlite3_bind_int64(*upsert, 2, *i);
        else if (const float* f = std::get_if<float>(&v))
            sqlite3_bind_double(*upsert, 2, *f);
        else {
            const std::string& str = std::get<std::string>(v);
            sqlite3_bind_text(*upsert, 2, str.data(), static_cast<int>(str.size()), SQLITE_STATIC);
        }
        if (sqlite3_step(*upsert) != SQLITE_DONE) return fail("write");
    }
    if (!Exec(s.db, "COMMIT")) return fail("commit");
    // The records are cleared only after the commit succeeded; the failure paths return earlier,
    // so the next Save tries the same changes again.
    for (auto& [key, entry] : s.values) entry.changed = false;
    s.anyChanged = false;
    s.deleted.clear();
    s.cleared = false;
    return true;
}
