#pragma once
// Base of everything Resources loads by path (text, templates, clips, sounds, textures, fonts).
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

class Asset {
public:
    virtual ~Asset() = default;
    /// Resource path without extension, as it was loaded ("Levels/Level01").
    const std::string& Path() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }

private:
    std::string path_;
};

class TextAsset final : public Asset {
public:
    std::string text;
};

/// Base of AssetRef<T>, so visitors can load a reference without knowing T.
class AssetRefBase {
public:
    virtual ~AssetRefBase() = default;
    const std::string& Path() const { return set_ ? set_->Path() : path_; }
    /// Loads the asset at `path` ("" clears). False when no such asset exists.
    virtual bool Load(const std::string& path) = 0;
    /// The referenced asset without its type (templates keep what they loaded; clones share it).
    virtual std::shared_ptr<Asset> Untyped() const = 0;
    /// Refers to `asset` when it has the reference's type (null clears); false for another type.
    virtual bool SetUntyped(std::shared_ptr<Asset> asset) = 0;

protected:
    std::string path_;  ///< as loaded (an asset that failed to load keeps it)
    /// An asset set directly names itself: copying its path would allocate at every instantiation.
    const Asset* set_ = nullptr;
};

/// A serialised reference to an asset by resource path.
template <class T>
class AssetRef final : public AssetRefBase {
public:
    AssetRef() = default;
    explicit AssetRef(std::shared_ptr<T> asset) { Set(std::move(asset)); }
    bool Load(const std::string& path) override;
    std::shared_ptr<Asset> Untyped() const override { return asset_; }
    bool SetUntyped(std::shared_ptr<Asset> asset) override {
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (asset && !typed) return false;
        Set(std::move(typed));
        return true;
    }
    T* Get() const { return asset_.get(); }
    T* operator->() const { return asset_.get(); }
    explicit operator bool() const { return asset_ != nullptr; }
    const std::shared_ptr<T>& Shared() const { return asset_; }
    void Set(std::shared_ptr<T> asset) {
        asset_ = std::move(asset);
        path_.clear();
        set_ = asset_.get();
    }

private:
    std::shared_ptr<T> asset_;
};

/// Resources::Load without its header (which includes this one); defined with Resources.
std::shared_ptr<Asset> LoadAssetByType(std::type_index type, std::string_view path);

template <class T>
bool AssetRef<T>::Load(const std::string& path) {
    path_ = path;
    set_ = nullptr;
    if (path.empty()) {
        asset_.reset();
        return true;
    }
    asset_ = std::static_pointer_cast<T>(LoadAssetByType(std::type_index(typeid(T)), path));
    return asset_ != nullptr;
}
