#pragma once
#include <string>
#include <string_view>

namespace Zenlo {

/// Paths in the application's persistent data directory.
class SaveDataPathUtil {
public:
    static std::string GetFolderPath();
    /// The data directory joined with `relativePath` by the platform's path rules.
    static std::string MakeFullPath(std::string_view relativePath);
};

}  // namespace Zenlo
