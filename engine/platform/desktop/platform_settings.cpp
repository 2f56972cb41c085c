#include "engine/platform/desktop/platform_settings.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <map>

#include "engine/platform/desktop/device_vibration_stand_in.h"

namespace {
// Carriage returns count as blanks, so files with Windows line ends read the same.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Upper limit for every DoubleAt setting; the error text there repeats the number and must change
// along with it.
constexpr double kMaxSettingNumber = 1e6;

bool ToDouble(std::string_view v, double& out) {
    // strtod needs a terminated string, which a view does not promise.
    const std::string text(v);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The end check refuses trailing text such as "1.5s". Empty text needs its own test, because
    // there the end equals the start and would pass.
    if (text.empty() || end != text.c_str() + text.size()) return false;
    out = value;
    return true;
}

// The whole text must be consumed. "12x" returns false although `out` already holds 12, so a
// caller should pass a local variable first.
bool ToInt(std::string_view v, int64_t& out) {
    auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    return ec == std::errc() && ptr == v.data() + v.size();
}

// Matching is case-sensitive, and `out` keeps its value when the word is unknown.
bool ToBool(std::string_view v, bool& out) {
    const bool isTrue = v == "true" || v == "1" || v == "on" || v == "yes";
    const bool isFalse = v == "false" || v == "0" || v == "off" || v == "no";
    if (isTrue || isFalse) out = isTrue;
    return isTrue || isFalse;
}

template <class E>
bool ToEnum(std::string_view v, E& out, E count, std::string_view (*name)(E)) {
    // Tries the values 0 to count - 1, so the `count` a caller passes must be raised when its enum
    // grows.
    for (int i = 0; i < static_cast<int>(count); ++i) {
        if (name(static_cast<E>(i)) == v) {
            out = static_cast<E>(i);
            return true;
        }
    }
    return false;
}

// Applies a value to the settings; returns what was expected when it does not convert.
using Setter = std::function<const char*(PlatformSettings&, std::string_view)>;

// `get` returns a reference to the field of the settings passed in, so the setter holds no object
// of its own and can work on the copy Parse makes.
template <class Get>
Setter DoubleAt(Get get) {
    // A NaN or huge delay would stall the stand-in for ever.
    return [get](PlatformSettings& s, std::string_view v) -> const char* {
        double value = 0;
        if (!ToDouble(v, value) || !std::isfinite(value) || value < 0 || value > kMaxSettingNumber)
            return "a number from 0 to 1000000";
        get(s) = value;
        return nullptr;
    };
}
template <class Get>
Setter BoolAt(Get get) {
    return [get](PlatformSettings& s, std::string_view v) -> const char* {
        return ToBool(v, get(s)) ? nullptr : "true or false";
    };
}
template <class Get>
Setter IntAt(Get get) {
    return [get](PlatformSettings& s, std::string_view v) -> const char* {
        using T = std::remove_reference_t<decltype(get(s))>;
        // The number is checked in 64 bits before it is narrowed: 3000000000 is refused for an int
        // field but accepted for ad.seed, whose limit here is the largest int64_t.
        int64_t value = 0;
        // Above the field's range the value would wrap (4294967295 into an int reads as -1).
        if (!ToInt(v, value) || value < 0 || static_cast<uint64_t>(value) > std::numeric_limits<T>::max())
            return std::numeric_limits<T>::max() <= uint64_t{INT32_MAX}
                       ? "a whole number from 0 to 2147483647"
                       : "a whole number of 0 or more";
        get(s) = static_cast<T>(value);
        return nullptr;
    };
}
// Any text is taken, an empty one included, so "ad.country=" clears the country.
template <class Get>
Setter TextAt(Get get) {
    return [get](PlatformSettings& s, std::string_view v) -> const char* {
        get(s) = std::string(v);
        return nullptr;
    };
}
template <class Get>
Setter ReviewCodeAt(Get get) {
    return [get](PlatformSettings& s, std::string_view v) -> const char* {
        // Four is the number of codes tried, 0 to 3, and matches the names listed in the message.
        return ToEnum(v, get(s), static_cast<ReviewErrorCode>(4), ReviewErrorCodeName)
                   ? nullptr
                   : "NoError, PlayStoreNotFound, ErrorRequestingFlow or ErrorLaunchingFlow";
    };
}

// The table is built once, on the first call. std::less<> lets Parse look up a string_view without
// making a string.
const std::map<std::string, Setter, std::less<>>& Setters() {
    using S = PlatformSettings;
    static const std::map<std::string, Setter, std::less<>> setters = {
        {"network",
         [](S& s, std::string_view v) -> const char* {
             // Here "online" and "wifi" mean the same, as do "offline" and "none".
             if (v == "offline" || v == "none")
                 s.reachability = NetworkReachability::NotReachable;
             else if (v == "online" || v == "wifi")
                 s.reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
             else if (v == "carrier")
                 s.reachability = NetworkReachability::ReachableViaCarrierDataNetwork;
             else
                 return "online, offline, carrier or wifi";
             return nullptr;
         }},
        {"language",
         [](S& s, std::string_view v) -> const char* {
             auto language = Locale::Parse(v);
             if (!language) return "a language name such as English, Japanese or ChineseSimplified";
             s.language = *language;
             return nullptr;
         }},
        {"vibrator", BoolAt([](S& s) -> bool& { return s.hasVibrator; })},
        {"ad.init_seconds", DoubleAt([](S& s) -> double& { return s.ads.initializeSeconds; })},
        {"ad.init_throws", BoolAt([](S& s) -> bool& { return s.ads.initializeThrows; })},
        {"ad.never_initializes", BoolAt([](S& s) -> bool& { return s.ads.neverInitializes; })},
        {"ad.country", TextAt([](S& s) -> std::string& { return s.ads.countryCode; })},
        {"ad.fill_rate",
         [](S& s, std::string_view v) -> const char* {
             double rate = 0;
             if (!ToDouble(v, rate) || rate < 0 || rate > 1) return "a number from 0 to 1";
             s.ads.fillRate = rate;
             return nullptr;
         }},
        {"ad.load_seconds", DoubleAt([](S& s) -> double& { return s.ads.loadSeconds; })},
        {"ad.load_failures", IntAt([](S& s) -> int& { return s.ads.loadFailures; })},
        {"ad.display_failures", IntAt([](S& s) -> int& { return s.ads.displayFailures; })},
        {"ad.show_seconds", DoubleAt([](S& s) -> double& { return s.ads.showSeconds; })},
        {"ad.auto_close", BoolAt([](S& s) -> bool& { return s.ads.autoClose; })},
        {"ad.never_closes", BoolAt([](S& s) -> bool& { return s.ads.neverCloses; })},
        {"ad.reward", BoolAt([](S& s) -> bool& { return s.ads.rewardGranted; })},
        {"ad.revenue", DoubleAt([](S& s) -> double& { return s.ads.revenue; })},
        {"ad.network", TextAt([](S& s) -> std::string& { return s.ads.networkName; })},
        {"ad.banner_refresh_seconds", DoubleAt([](S& s) -> double& { return s.ads.bannerRefreshSeconds; })},
        {"ad.seed", IntAt([](S& s) -> uint64_t& { return s.ads.seed; })},
        {"analytics.dependency",
         [](S& s, std::string_view v) -> const char* {
             // Eight statuses are tried, 0 to 7; the name of one beyond that range would be
             // refused.
             return ToEnum(v, s.analytics.dependencyStatus, static_cast<DependencyStatus>(8),
                           DependencyStatusName)
                        ? nullptr
                        : "a dependency status such as Available or UnavailableOther";
         }},
        {"analytics.check_seconds",
         DoubleAt([](S& s) -> double& { return s.analytics.dependencyCheckSeconds; })},
        {"attribution.seconds", DoubleAt([](S& s) -> double& { return s.attribution.attributionSeconds; })},
        {"attribution.network",
         TextAt([](S& s) -> std::string& { return s.attribution.attribution.network; })},
        {"attribution.campaign",
         TextAt([](S& s) -> std::string& { return s.attribution.attribution.campaign; })},
        {"attribution.tracker_name",
         TextAt([](S& s) -> std::string& { return s.attribution.attribution.trackerName; })},
        {"review.seconds", DoubleAt([](S& s) -> double& { return s.review.latencySeconds; })},
        {"review.request_error",
         ReviewCodeAt([](S& s) -> ReviewErrorCode& { return s.review.requestError; })},
        {"review.launch_error", ReviewCodeAt([](S& s) -> ReviewErrorCode& { return s.review.launchError; })},
    };
    return setters;
}
}  // namespace

bool PlatformSettings::Parse(std::string_view option, std::string* error) {
    // The first equals sign splits, so "ad.network=a=b" gives the value "a=b".
    const size_t eq = option.find('=');
    if (eq == std::string_view::npos) {
        if (error) *error = "'" + std::string(option) + "': expected key=value";
        return false;
    }
    const std::string_view key = Trim(option.substr(0, eq));
    const std::string_view value = Trim(option.substr(eq + 1));
    auto it = Setters().find(key);
    if (it == Setters().end()) {
        if (error) *error = "unknown platform setting '" + std::string(key) + "'";
        return false;
    }
    // The setter works on a copy, so a refused value leaves this object as it was.
    PlatformSettings changed = *this;
    if (const char* expected = it->second(changed, value)) {
        // For "ad.reward=maybe" this reads: ad.reward: expected true or false, got 'maybe'.
        if (error)
            *error = std::string(key) + ": expected " + expected + ", got '" + std::string(value) + "'";
        return false;
    }
    *this = std::move(changed);
    return true;
}

// Stops at the first bad line, and the settings from the lines before it stay. A key given twice
// takes the last value.
bool PlatformSettings::LoadFile(const std::string& file, std::string* error) {
    std::ifstream in(file);
    if (!in) {
        if (error) *error = file + ": cannot open";
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number in the error matches
        // the file.
        ++number;
        std::string_view text = line;
        // Cut before parsing, so a value in a file cannot contain '#'; one passed straight to
        // Parse can.
        if (size_t hash = text.find('#'); hash != std::string_view::npos) text = text.substr(0, hash);
        text = Trim(text);
        if (text.empty()) continue;
        std::string lineError;
        if (!Parse(text, &lineError)) {
            if (error) *error = file + ":" + std::to_string(number) + ": " + lineError;
            return false;
        }
    }
    return true;
}

// Hands over the whole configuration, so values that no text has set go out as well, with whatever
// this object holds.
void PlatformSettings::Apply() const {
    ReachabilityStandIn::Set(reachability);
    // With no language given, the current one is left alone.
    if (language) Locale::SetLanguage(*language);
    DeviceVibrationStandIn::SetHasVibrator(hasVibrator);
    AdMediationStandIn::Configure(ads);
    AnalyticsStandIn::Configure(analytics);
    AttributionStandIn::Configure(attribution);
    ReviewStandIn::Configure(review);
}
