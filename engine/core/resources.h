#pragma once
// Loads assets by resource path ("Hands/HandPunch") from the asset root, caches them, and
// releases those that nothing references any more.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/asset.h"

class Resources {
public:
    /// Builds an asset from a file; returns null and logs (naming the file) on bad content.
    using Loader = std::function<std::shared_ptr<Asset>(const std::string& file, const std::string& path)>;

    /// Folder that resource paths are relative to; also forgets every extra root.
    static void SetRoot(std::string root);
    static const std::string& Root();
    /// A further folder searched after the root and earlier extra roots, for assets that do not
    /// ship (test and benchmark levels).
    static void AddRoot(std::string root);
    /// The root, then the extra roots, in search order.
    static std::vector<std::string> Roots();

    /// Registers how assets of type T are read: the file extensions tried in order (".json").
    template <class T>
    static void RegisterLoader(std::vector<std::string> extensions, Loader loader) {
        RegisterLoader(std::type_index(typeid(T)), std::move(extensions), std::move(loader));
    }
    /// Null when there is no such asset (or it failed to load, which is logged).
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(Load(std::type_index(typeid(T)), path));
    }
    template <class T>
    static bool Exists(std::string_view path) {
        return Exists(std::type_index(typeid(T)), path);
    }
    /// The file a resource path maps to for type T, or "" if none exists.
    template <class T>
    static std::string FileFor(std::string_view path) {
        return FileFor(std::type_index(typeid(T)), path);
    }
    /// The resource paths of the type-T assets directly in `folder` (not below), over every root,
    /// sorted and without repeats; empty for an unsafe folder path.
    template <class T>
    static std::vector<std::string> PathsIn(std::string_view folder) {
        return PathsIn(std::type_index(typeid(T)), folder);
    }
    static std::vector<std::string> PathsIn(std::type_index type, std::string_view folder);
    /// Drops cached assets that nothing else holds. Returns how many were released.
    static int UnloadUnusedAssets();
    /// Forgets the whole cache (tests).
    static void Clear();
    static size_t CachedCount();

    static void RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader);
    static std::shared_ptr<Asset> Load(std::type_index type, std::string_view path);
    static bool Exists(std::type_index type, std::string_view path);
    static std::string FileFor(std::type_index type, std::string_view path);
};
