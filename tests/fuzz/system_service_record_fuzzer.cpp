// Feeds arbitrary text to the system service's record parser (the key-value store's string).
// Whatever parses must write and parse back to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "engine/core/json_record.h"
#include "engine/core/log.h"
#include "services/hypercasual/system_service.h"

using Zenlo::HyperCasual::SystemService;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (Log::SetEcho(false), true);
    (void)quiet;
    std::optional<SystemService::SaveData> record =
        SystemService::ParseSaveData(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!record) return 0;
    std::optional<SystemService::SaveData> again = SystemService::ParseSaveData(JsonRecord::ToJson(*record));
    if (!again || !(*again == *record)) std::abort();
    return 0;
}
