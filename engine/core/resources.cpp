/*
 * Turns a type and a resource path into a shared asset, reading the file on the first request and
 * answering later ones from a cache. A loader has to be registered for the type first; Load then
 * checks the path, looks in the cache, searches the roots for a file and runs the loader on it.
 * Roots, loaders and cache sit in one State object that every function here reaches through
 * GetState. The cache holds strong references, so assets stay alive until UnloadUnusedAssets or
 * Clear lets go of them.
 */
#include "engine/core/resources.h"

#include <exception>
#include <filesystem>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/core/log.h"

namespace {
struct LoaderEntry {
    std::vector<std::string> extensions;
    Resources::Loader load;
};

struct State {
    std::string root = "assets";
    std::vector<std::string> extraRoots;
    std::unordered_map<std::type_index, LoaderEntry> loaders;
    // The type is part of the key, so one path can be cached as two different asset types.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>, std::less<>> cache;
};

State& GetState() {
    static State state;
    return state;
}

/// Resource paths stay inside the asset root: no "..", no absolute paths, no backslashes.
bool IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    // The <= admits the empty last part of a path such as "Hands/", where start equals the size.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part =
            path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        // Compares whole components: "a/../b" is refused, while "a..b" passes.
        if (part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

// The pointer stays good while other types are registered, but registering the same type again
// overwrites the entry it points to.
const LoaderEntry* FindLoader(std::type_index type) {
    auto& loaders = GetState().loaders;
    auto it = loaders.find(type);
    return it == loaders.end() ? nullptr : &it->second;
}

/// The existing file for `path` with the first extension of `loader` that matches, or "".
std::string ExistingFile(const LoaderEntry& loader, std::string_view path) {
    // Passing an error code makes an unreadable path count as no file instead of throwing.
    std::error_code ec;
    auto find = [&](const std::string& root) -> std::string {
        for (const auto& ext : loader.extensions) {
            std::string file = root + "/" + std::string(path) + ext;
            if (std::filesystem::is_regular_file(file, ec)) return file;
        }
        return {};
    };
    // The root goes before the extension: a file in the main root with the last extension wins
    // over one in an extra root with the first.
    std::string file = find(GetState().root);
    for (size_t i = 0; file.empty() && i < GetState().extraRoots.size(); ++i)
        file = find(GetState().extraRoots[i]);
    return file;
}
}  // namespace

namespace {
// "assets//" becomes "assets", while a lone "/" is kept.
std::string TrimSlashes(std::string root) {
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root;
}
}  // namespace

// The cache is left alone, so assets already loaded keep answering for their paths under the new
// root.
void Resources::SetRoot(std::string root) {
    GetState().root = TrimSlashes(std::move(root));
    GetState().extraRoots.clear();
}

std::vector<std::string> Resources::Roots() {
    std::vector<std::string> roots{GetState().root};
    roots.insert(roots.end(), GetState().extraRoots.begin(), GetState().extraRoots.end());
    return roots;
}

void Resources::AddRoot(std::string root) {
    GetState().extraRoots.push_back(TrimSlashes(std::move(root)));
}

const std::string& Resources::Root() {
    return GetState().root;
}

void Resources::RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader) {
    GetState().loaders[type] = LoaderEntry{std::move(extensions), std::move(loader)};
}

std::shared_ptr<Asset> Resources::Load(std::type_index type, std::string_view path) {
    if (!IsSafePath(path)) {
        Log::Error("Resources.Load: \"{}\" is not a resource path (relative, '/'-separated, no \"..\")",
                   path);
        return nullptr;
    }
    State& s = GetState();
    auto key = std::make_pair(type, std::string(path));
    // A hit needs neither loader nor file, so it holds even after the file is gone.
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;

    const LoaderEntry* loader = FindLoader(type);
    if (!loader) {
        Log::Error("Resources.Load: no loader is registered for the type of \"{}\"", path);
        return nullptr;
    }
    std::string file = ExistingFile(*loader, path);
    // A missing file is neither logged nor remembered, so a later call searches again.
    if (file.empty()) return nullptr;
    // Copied: a loader may load further assets and register loaders meanwhile.
    Loader load = loader->load;
    std::shared_ptr<Asset> asset;
    try {
        asset = load(file, key.second);
    } catch (const std::exception& e) {
        Log::Error("{}: {}", file, e.what());
        return nullptr;
    }
    if (!asset) return nullptr;
    asset->SetPath(key.second);
    // Only a finished asset is stored, so a failed load is tried afresh next time. The key is
    // moved last because the loader and SetPath still read its path.
    s.cache[std::move(key)] = asset;
    return asset;
}

bool Resources::Exists(std::type_index type, std::string_view path) {
    return !FileFor(type, path).empty();
}

std::string Resources::FileFor(std::type_index type, std::string_view path) {
    if (!IsSafePath(path)) {
        Log::Error("Resources: \"{}\" is not a resource path (relative, '/'-separated, no \"..\")", path);
        return {};
    }
    const LoaderEntry* loader = FindLoader(type);
    return loader ? ExistingFile(*loader, path) : std::string();
}

std::vector<std::string> Resources::PathsIn(std::type_index type, std::string_view folder) {
    if (!IsSafePath(folder)) {
        Log::Error("Resources: \"{}\" is not a resource path (relative, '/'-separated, no \"..\")", folder);
        return {};
    }
    const LoaderEntry* loader = FindLoader(type);
    if (!loader) return {};
    // The set merges a path found under several roots or extensions into one entry and sorts the
    // result.
    std::set<std::string> paths;
    for (const std::string& root : Roots()) {
        std::error_code ec;
        // With the error code, a root that lacks this folder yields an empty iteration.
        for (const auto& entry : std::filesystem::directory_iterator(root + "/" + std::string(folder), ec)) {
            if (!entry.is_regular_file(ec)) continue;
            const std::string file = entry.path().filename().string();
            for (const auto& ext : loader->extensions)
                if (file.size() > ext.size() && file.ends_with(ext)) {
                    paths.insert(std::string(folder) + "/" + file.substr(0, file.size() - ext.size()));
                    break;
                }
        }
    }
    return {paths.begin(), paths.end()};
}

int Resources::UnloadUnusedAssets() {
    auto& cache = GetState().cache;
    int released = 0;
    // Repeat: releasing a template can leave the assets it referred to unused.
    for (bool again = true; again;) {
        again = false;
        for (auto it = cache.begin(); it != cache.end();) {
            // A count of 1 means the cache is the only holder. If A holds B and B sorts first, the
            // first pass skips B and frees A, the second frees B, the third finds nothing, and the
            // result is 2.
            if (it->second.use_count() == 1) {
                auto asset = std::move(it->second);  // destroyed after the entry is gone
                it = cache.erase(it);
                asset.reset();
                ++released;
                again = true;
            } else {
                ++it;
            }
        }
    }
    return released;
}

void Resources::Clear() {
    // Moved to a local so that the assets are released on return, when the cache is already empty.
    // Assets held elsewhere live on, and loading their path again builds a second object.
    auto cache = std::move(GetState().cache);
    GetState().cache.clear();
}

size_t Resources::CachedCount() {
    return GetState().cache.size();
}

std::shared_ptr<Asset> LoadAssetByType(std::type_index type, std::string_view path) {
    return Resources::Load(type, path);
}
