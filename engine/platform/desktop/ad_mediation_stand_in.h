#pragma once
// The desktop mediation's controls: the fill, latencies, failures, show length, reward and revenue
// come from AdMediationSettings. A full-screen advert counts down `showSeconds`; then its own close
// control appears (CloseShow), or it closes itself when `autoClose` is set.
#include <cstdint>
#include <string>

#include "engine/platform/ad_mediation.h"

/// How the local mediation behaves (settings file and command line, see PlatformSettings).
struct AdMediationSettings {
    double initializeSeconds = 0.3;
    bool initializeThrows = false;
    bool neverInitializes = false;
    std::string countryCode = "US";
    /// Chance that a load is filled, 0 to 1.
    double fillRate = 1.0;
    double loadSeconds = 0.5;
    /// The next this many loads fail (any format).
    int loadFailures = 0;
    /// The next this many shows fail to display.
    int displayFailures = 0;
    /// Length of a full-screen advert before its close control appears.
    double showSeconds = 2.0;
    /// Closes a full-screen advert when its countdown ends (headless runs); off: wait for CloseShow.
    bool autoClose = true;
    /// The advert never reports its end; only the game's emergency button leaves it.
    bool neverCloses = false;
    bool rewardGranted = true;
    /// Revenue of one impression in USD; 0 reports no revenue.
    double revenue = 0.0015;
    std::string networkName = "AppLovin";
    double bannerRefreshSeconds = 30;
    uint64_t seed = 1;
};

class AdMediationStandIn {
public:
    // The advert's side: what the player does with it and what the window draws.
    struct Show {
        bool active = false;
        AdFormat format = AdFormat::Interstitial;
        std::string adUnit;
        std::string placement;
        double startTime = 0;
    };
    static const Show& CurrentShow();
    /// Seconds of the current advert's countdown still to run (0 once the close control is up).
    static double CloseCountdown();
    /// The advert's close control; ignored during the countdown and by an advert that never closes.
    static void CloseShow();
    /// A tap on the current full-screen advert.
    static void ClickShow();
    static void ClickBanner(const std::string& adUnit);
    static bool BannerVisible(const std::string& adUnit);
    static Color BannerBackground(const std::string& adUnit);

    struct Stats {
        int interstitialLoads = 0;
        int rewardedLoads = 0;
        int interstitialShows = 0;
        int rewardedShows = 0;
        int bannerImpressions = 0;
    };
    static const Stats& Counters();

    /// Applies new settings (failure counts start again).
    static void Configure(const AdMediationSettings& settings);
    static const AdMediationSettings& Settings();
    /// Back to a fresh, uninitialised SDK: no units, no listeners, pending events dropped.
    static void Reset();
};
