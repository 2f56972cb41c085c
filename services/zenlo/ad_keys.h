#pragma once
// The product's key set: advert unit identifiers and attribution tokens. Every value is empty in
// this base class; the product supplies one derived class (AdKeysPrototype) and registers it, and
// Instantiate creates that one. An empty ad unit switches its format off.
#include <functional>
#include <memory>
#include <string>

namespace Zenlo {

class AdKeys {
public:
    virtual ~AdKeys() = default;

    /// 16 lowercase hexadecimal digits.
    virtual std::string MaxInterstitialAdUnitId() const { return {}; }
    virtual std::string MaxRewardedAdUnitId() const { return {}; }
    virtual std::string MaxBannerAdUnitId() const { return {}; }
    /// 12 lowercase letters and digits.
    virtual std::string AdjustAppToken() const { return {}; }
    /// Event tokens: 6 lowercase letters and digits each.
    virtual std::string AdjustEngagementEventToken() const { return {}; }
    virtual std::string AdjustLevelEndEventToken() const { return {}; }
    virtual std::string AdjustLevelLoopEventToken() const { return {}; }
    virtual std::string AdjustLevelStartEventToken() const { return {}; }
    virtual std::string AdjustSessionStartEventToken() const { return {}; }

    /// An instance of the first registered derived class; without one, logs an error and returns
    /// a plain key set (every value empty).
    static std::unique_ptr<AdKeys> Instantiate();

    /// Registers a class derived from AdKeys for Instantiate (the first registration wins).
    template <class T>
    static void RegisterDerived() {
        static_assert(std::is_base_of_v<AdKeys, T> && !std::is_same_v<AdKeys, T>,
                      "register a class derived from AdKeys");
        AddDerived([] { return std::unique_ptr<AdKeys>(new T()); });
    }
    /// Forgets the registrations (tests).
    static void ClearRegistrations();

private:
    static void AddDerived(std::function<std::unique_ptr<AdKeys>()> factory);
};

}  // namespace Zenlo
