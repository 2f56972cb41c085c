/*
 * Builds paths under the persistent data directory; by the rules of std::filesystem an absolute
 * `relativePath` replaces the folder instead of extending it.
 */
#include "services/zenlo/save_data_path_util.h"

#include <filesystem>

#include "engine/core/data_paths.h"

namespace Zenlo {

std::string SaveDataPathUtil::GetFolderPath() {
    return DataPaths::PersistentDataPath();
}

std::string SaveDataPathUtil::MakeFullPath(std::string_view relativePath) {
    return (std::filesystem::path(GetFolderPath()) / std::filesystem::path(relativePath)).string();
}

}  // namespace Zenlo
