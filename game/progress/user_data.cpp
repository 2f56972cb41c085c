/*
 * Loads, repairs and stores the player's progress record. Load settles what the file's state
 * means: a good record is taken over, a missing or damaged one is replaced by a new record, and an
 * unreadable one leads to a run that is not saved. That last decision lives in `saveBlocked_`,
 * which Save checks, so the other methods can call Save without knowing about it. Validate needs
 * the master table and is therefore a separate step after Load.
 */
#include "game/progress/user_data.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "game/progress/master_data.h"
#include "services/hybridcasual/local_save_data_utility.h"
#include "services/zenlo/file_writer.h"

namespace {
using Zenlo::HybridCasual::LocalSaveDataUtility;

// A build setting (FLING_SAVE_KEY): files written with one key are unreadable with another.
constexpr std::string_view kSaveKey = FLING_SAVE_KEY;
static_assert(kSaveKey.size() == 8, "FLING_SAVE_KEY must be 8 ASCII characters");

// Progress from the versions that kept it in the key-value store moves into the record once.
void MigrateKey(const char* key, int32_t& into) {
    // Without the old key `into` keeps its value, so a new player starts from the record's
    // defaults.
    if (!Prefs::HasKey(key)) return;
    into = Prefs::GetInt(key);
    Prefs::DeleteKey(key);
    Prefs::Save();
}

bool Contains(const std::vector<std::string>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}
}  // namespace

// The two save-blocking flags are left out on purpose: they describe this run and do not belong in
// the file.
void UserData::Fields(FieldVisitor& v) {
    v("handName", handName);
    v("level", level);
    v("version", version);
    v("killCount", killCount);
    v("handNames", handNames);
    v("skippedHandNames", skippedHandNames);
}

UserData UserData::Load() {
    using LoadStatus = LocalSaveDataUtility::LoadStatus;
    const std::string path = LocalSaveDataUtility::FilePath(FileName);
    if (Zenlo::FileWriter::RemoveInterruptedWrite(path))
        Log::Info("[UserData.Load] removed the half-written " + path + ".tmp of an interrupted save");
    std::optional<UserData> loaded;
    LoadStatus status = LocalSaveDataUtility::Load(FileName, kSaveKey, loaded);
    if (loaded && loaded->version < MinVersion) {
        Log::Error("[UserData.Load] " + path + " has record version " + std::to_string(loaded->version) +
                   ", below " + std::to_string(MinVersion));
        loaded.reset();
        // A record with too low a version takes the same path as one that did not decode: the file
        // is set aside as a copy and a new record begins.
        status = LoadStatus::Damaged;
    }
    UserData user;
    if (loaded) {
        user = std::move(*loaded);
    } else if (status == LoadStatus::Unreadable) {
        Log::Error("[UserData.Load] " + path + " cannot be read; this run plays without saving progress");
        user.saveBlocked_ = true;
    } else {
        // A copy of the damaged file must exist before the new record replaces it.
        if (status == LoadStatus::Damaged && !LocalSaveDataUtility::KeepDamaged(FileName))
            user.saveBlocked_ = true;
        Log::EditorInfo("[UserData.Load] UserDataを新規作成します");
        // Migration deletes the old keys, so it must not run when the record cannot be saved; the
        // old progress would then exist nowhere.
        if (!user.saveBlocked_) {
            MigrateKey("levelIndex", user.level);
            MigrateKey("killCount", user.killCount);
        }
    }
    if (user.level < 0) user.level = 0;
    if (user.killCount < 0) user.killCount = 0;
    // Writes repaired or migrated values at once. On a blocked record this only logs the error.
    user.Save();
    return user;
}

void UserData::Save() {
    if (saveBlocked_) {
        if (!blockLogged_)
            Log::Error("[UserData.Save] progress is not saved: its file could not be read at start");
        blockLogged_ = true;
        return;
    }
    LocalSaveDataUtility::Save(*this, FileName, kSaveKey);
}

void UserData::Delete() {
    LocalSaveDataUtility::Delete(FileName);
}

// Drops unknown names first, then falls back to the table's first hand, then removes duplicates in
// order. With A and B in the table, {B, X, A, B} becomes {B, A}, and a selected X becomes B. An
// empty table leaves no owned hands and the selection as it was.
void UserData::Validate(const MasterData& master) {
    std::erase_if(handNames, [&](const std::string& name) { return !master.Find(name); });
    if (handNames.empty() && !master.hands.empty()) handNames.push_back(master.hands[0].name);
    std::vector<std::string> unique;
    for (std::string& name : handNames)
        if (!Contains(unique, name)) unique.push_back(std::move(name));
    handNames = std::move(unique);
    if (handNames.empty()) return;
    if (handName.empty() || !master.Find(handName)) handName = handNames[0];
}

void UserData::ClearLevel() {
    AdvanceLevel();
    Save();
}

void UserData::AdvanceLevel() {
    // Signed overflow is undefined in C++, so the limit is tested before adding.
    if (level < std::numeric_limits<int32_t>::max()) level += 1;
}

void UserData::AddKill() {
    if (killCount < std::numeric_limits<int32_t>::max()) killCount += 1;
}

// The level index stays, but kills counted by AddKill since the last save reach the file here.
void UserData::FailLevel() {
    Save();
}
