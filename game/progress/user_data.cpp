#include "game/progress/user_data.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "game/progress/master_data.h"
#include "services/hybridcasual/local_save_data_utility.h"

namespace {
using Zenlo::HybridCasual::LocalSaveDataUtility;

// A build setting (FLING_SAVE_KEY): files written with one key are unreadable with another.
constexpr std::string_view kSaveKey = FLING_SAVE_KEY;
static_assert(kSaveKey.size() == 8, "FLING_SAVE_KEY must be 8 ASCII characters");

// Progress from the versions that kept it in the key-value store moves into the record once.
void MigrateKey(const char* key, int32_t& into) {
    if (!Prefs::HasKey(key)) return;
    into = Prefs::GetInt(key);
    Prefs::DeleteKey(key);
    Prefs::Save();
}

bool Contains(const std::vector<std::string>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}
}  // namespace

void UserData::Fields(FieldVisitor& v) {
    v("handName", handName);
    v("level", level);
    v("version", version);
    v("killCount", killCount);
    v("handNames", handNames);
    v("skippedHandNames", skippedHandNames);
}

UserData UserData::Load() {
    std::optional<UserData> loaded;
    LocalSaveDataUtility::TryLoad(FileName, kSaveKey, loaded);
    UserData user;
    if (loaded && loaded->version >= MinVersion) {
        user = std::move(*loaded);
    } else {
        Log::EditorInfo("[UserData.Load] UserDataを新規作成します");
        MigrateKey("levelIndex", user.level);
        MigrateKey("killCount", user.killCount);
    }
    if (user.level < 0) user.level = 0;
    user.Save();
    return user;
}

void UserData::Save() {
    LocalSaveDataUtility::Save(*this, FileName, kSaveKey);
}

void UserData::Delete() {
    LocalSaveDataUtility::Delete(FileName);
}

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
    level += 1;
    Save();
}

void UserData::FailLevel() {
    Save();
}
