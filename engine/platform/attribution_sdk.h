#pragma once
// The attribution service's SDK. Locally the start, tracked events, ad revenue and consent checks
// are appended as JSON lines to "attribution.jsonl" in the data directory (and counted for tests);
// the install attribution the settings describe is reported on the main thread a little after the
// start. Malformed tokens are refused with an error log, as the real SDK does.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The install attribution as the service reports it.
struct AttributionRecord {
    std::string trackerToken;
    std::string trackerName;
    std::string network;
    std::string campaign;
    std::string adgroup;
    std::string creative;
    std::string clickLabel;
    std::string adid;
    std::string costType;
    std::optional<double> costAmount;
    std::string costCurrency;
    std::string fbInstallReferrer;
};

/// What the local service reports by default: an organic install.
AttributionRecord OrganicAttribution();

struct AttributionConfig {
    std::string appToken;
    std::string environment = "production";
    bool needsCost = false;
    /// Delivered on the main thread.
    std::function<void(const AttributionRecord&)> attributionChanged;
};

struct AdRevenueRecord {
    std::string source;
    double amount = 0;
    std::string currency;
    std::string adRevenueNetwork;
    std::string adRevenueUnit;
    std::string adRevenuePlacement;
};

class AttributionSdk {
public:
    struct Settings {
        /// Seconds after the start at which the attribution is reported; negative: never.
        double attributionSeconds = 1.0;
        AttributionRecord attribution = OrganicAttribution();
    };

    /// One line of the local record.
    struct Entry {
        double time = 0;
        std::string kind;  ///< "start", "event", "ad_revenue", "att_check"
        std::string token;
        double amount = 0;
    };

    static void Start(const AttributionConfig& config);
    static bool IsStarted();
    static void TrackEvent(std::string_view eventToken);
    static void TrackAdRevenue(const AdRevenueRecord& record);
    static void CheckForNewAttStatus();

    static void Configure(const Settings& settings);
    static const Settings& CurrentSettings();
    /// The recent calls, oldest first (at least the last kRecentEntries; older ones are dropped).
    static const std::vector<Entry>& Entries();
    /// Forgets the start and the record (tests).
    static void Reset();
};
