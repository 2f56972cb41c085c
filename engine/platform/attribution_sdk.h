#pragma once
// The attribution service's SDK: the install attribution is reported on the main thread a little
// after the start; malformed tokens are refused with an error log. The platform backend supplies
// the definitions.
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
    static void Start(const AttributionConfig& config);
    static bool IsStarted();
    static void TrackEvent(std::string_view eventToken);
    static void TrackAdRevenue(const AdRevenueRecord& record);
    static void CheckForNewAttStatus();
};
