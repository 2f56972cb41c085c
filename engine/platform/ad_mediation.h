#pragma once
// The ad mediation SDK: initialise, a banner, interstitial and rewarded adverts, their events and
// the debugging screens. Every event arrives on the main thread (the MainThreadQueue), as the real
// SDK's do. The platform backend supplies the definitions.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/signal.h"
#include "engine/math/math.h"

struct AdInfo {
    std::string adUnitIdentifier;
    std::string networkName;
    std::string placement;
    double revenue = 0;  ///< currency units (USD) of this impression
};

struct AdErrorInfo {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

struct AdSdkConfiguration {
    std::string countryCode;
};

enum class AdFormat { Banner, Interstitial, Rewarded };
enum class BannerPosition { TopCenter, BottomCenter };

/// The events of one format; each gives the ad unit first.
struct AdFormatEvents {
    Signal<const std::string&, const AdInfo&> onAdLoaded;
    Signal<const std::string&, const AdErrorInfo&> onAdLoadFailed;
    Signal<const std::string&, const AdInfo&> onAdRevenuePaid;
    Signal<const std::string&, const AdInfo&> onAdClicked;
    Signal<const std::string&, const AdInfo&> onAdHidden;
    Signal<const std::string&, const AdErrorInfo&, const AdInfo&> onAdDisplayFailed;
    Signal<const std::string&, const AdReward&, const AdInfo&> onAdReceivedReward;
};

class AdMediation {
public:
    /// Throws std::runtime_error when the settings say so.
    static void InitializeSdk();
    static bool IsInitialized();
    static AdSdkConfiguration GetSdkConfiguration();

    static AdFormatEvents& BannerEvents();
    static AdFormatEvents& InterstitialEvents();
    static AdFormatEvents& RewardedEvents();

    static void CreateBanner(const std::string& adUnit, BannerPosition position);
    static void SetBannerBackgroundColor(const std::string& adUnit, Color color);
    static void ShowBanner(const std::string& adUnit);
    static void HideBanner(const std::string& adUnit);

    static void LoadInterstitial(const std::string& adUnit);
    static bool IsInterstitialReady(const std::string& adUnit);
    static void ShowInterstitial(const std::string& adUnit, const std::string& placement = {},
                                 const std::string& customData = {});
    static void LoadRewardedAd(const std::string& adUnit);
    static bool IsRewardedAdReady(const std::string& adUnit);
    static void ShowRewardedAd(const std::string& adUnit, const std::string& placement = {},
                               const std::string& customData = {});

    static void ShowMediationDebugger();
    static void ShowCreativeDebugger();
};
