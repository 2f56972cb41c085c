#pragma once
// The analytics service's SDK. Like the real service it rejects malformed names (it throws
// std::invalid_argument); its dependency check answers on the main thread. The platform backend
// supplies the definitions of AnalyticsSdk.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

/// Member name of the status ("Available").
std::string_view DependencyStatusName(DependencyStatus status);

struct AnalyticsParameter {
    enum class Kind { String, Double, Long };
    std::string name;
    Kind kind = Kind::String;
    std::string stringValue;
    double doubleValue = 0;
    int64_t longValue = 0;

    static AnalyticsParameter String(std::string name, std::string value);
    static AnalyticsParameter Double(std::string name, double value);
    static AnalyticsParameter Long(std::string name, int64_t value);
};

class AnalyticsSdk {
public:
    // The service's predefined names.
    static constexpr std::string_view EventAppOpen = "app_open";
    static constexpr std::string_view EventLevelStart = "level_start";
    static constexpr std::string_view EventLevelEnd = "level_end";
    static constexpr std::string_view ParameterLevelName = "level_name";
    static constexpr std::string_view ParameterIndex = "index";

    /// Checks (and would fix) the SDK's dependencies; `done` runs on the main thread.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters);
    static void SetUserProperty(std::string_view name, std::string_view value);
};
