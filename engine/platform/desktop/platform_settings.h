#pragma once
// How the local stand-ins of the outside services behave, from a settings file and the command
// line. Both use "key=value" options (a file holds one per line; '#' starts a comment):
//
//   network=offline            online | offline | carrier | wifi
//   language=Japanese          a SystemLanguage member name
//   vibrator=false             the device has a vibrator
//   ad.country=CN              ad.init_seconds  ad.init_throws  ad.never_initializes
//   ad.fill_rate=0.5           ad.load_seconds  ad.load_failures=3  ad.display_failures=1
//   ad.show_seconds=2          ad.auto_close  ad.never_closes  ad.reward=false  ad.revenue=0.002
//   ad.network=AppLovin        ad.banner_refresh_seconds  ad.seed
//   analytics.dependency=UnavailableOther   analytics.check_seconds
//   attribution.seconds=1      attribution.network  attribution.campaign  attribution.tracker_name
//   review.seconds=0.2         review.request_error=ErrorRequestingFlow  review.launch_error=...
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/desktop/ad_mediation_stand_in.h"
#include "engine/platform/desktop/analytics_stand_in.h"
#include "engine/platform/desktop/attribution_stand_in.h"
#include "engine/platform/desktop/reachability_stand_in.h"
#include "engine/platform/desktop/review_stand_in.h"
#include "engine/platform/locale.h"

struct PlatformSettings {
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    /// Unset: the environment's locale.
    std::optional<SystemLanguage> language;
    bool hasVibrator = true;
    AdMediationSettings ads;
    AnalyticsStandIn::Settings analytics;
    AttributionStandIn::Settings attribution;
    ReviewStandIn::Settings review;

    /// Applies one "key=value" option. False with `error` ("ad.fill_rate: expected a number, got
    /// 'lots'") for an unknown key or a bad value; the settings are then unchanged.
    bool Parse(std::string_view option, std::string* error);
    /// Applies every option of a file; `error` names the file and line of the first bad one.
    bool LoadFile(const std::string& file, std::string* error);
    /// Hands the settings to every stand-in.
    void Apply() const;
};
