#include "game/flow/level_select_parameter_table.h"

#include <fstream>
#include <sstream>

#include "engine/core/json_record.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace {
std::shared_ptr<Asset> Load(const std::string& file, const std::string&) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("{}: cannot read the file", file);
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto table = std::make_shared<LevelSelectParameterTable>();
    std::string error;
    if (!JsonRecord::FromJson(text.str(), *table, &error)) {
        Log::Error("{}: {}", file, error);
        return nullptr;
    }
    return table;
}
}  // namespace

void LevelSelectParameterTable::RegisterLoader() {
    Resources::RegisterLoader<LevelSelectParameterTable>({".levelselect.json"}, Load);
}
