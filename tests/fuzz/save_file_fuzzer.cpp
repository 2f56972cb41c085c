// Feeds arbitrary bytes to the user save-file reader (salted envelope, then the record's JSON).
// Whatever loads must save and load back to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>

#include "engine/core/json_record.h"
#include "engine/core/log.h"
#include "game/progress/user_data.h"
#include "services/hybridcasual/local_save_data_utility.h"

using Zenlo::HybridCasual::LocalSaveDataUtility;

namespace {
bool Same(const UserData& a, const UserData& b) {
    return a.handName == b.handName && a.level == b.level && a.version == b.version &&
           a.killCount == b.killCount && a.handNames == b.handNames &&
           a.skippedHandNames == b.skippedHandNames;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (Log::SetEcho(false), true);
    (void)quiet;
    std::optional<UserData> loaded;
    if (!LocalSaveDataUtility::TryLoadBytes(std::span<const uint8_t>(data, size), FLING_SAVE_KEY, loaded,
                                            "fuzz"))
        return 0;
    UserData record = *loaded;
    std::optional<UserData> again;
    const auto file = LocalSaveDataUtility::Wrap(JsonRecord::ToJson(record), FLING_SAVE_KEY, 12345);
    if (!LocalSaveDataUtility::TryLoadBytes(file, FLING_SAVE_KEY, again, "round trip") ||
        !Same(*again, record))
        std::abort();
    return 0;
}
