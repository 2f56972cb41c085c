#pragma once
// The analytics service's SDK. Locally every event and user property is appended as one JSON line
// to "analytics.jsonl" in the data directory and kept in memory for tests. Like the real service it
// rejects malformed names (it throws std::invalid_argument), and its dependency check answers on
// the main thread after a latency, with the status the settings give.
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

    struct Settings {
        DependencyStatus dependencyStatus = DependencyStatus::Available;
        double dependencyCheckSeconds = 0.2;
    };

    /// One logged event or user property.
    struct Entry {
        double time = 0;
        std::string event;  ///< empty for a user property
        std::vector<AnalyticsParameter> parameters;
        std::string userProperty;
        std::string value;
    };

    /// Checks (and would fix) the SDK's dependencies; `done` runs on the main thread.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters);
    static void SetUserProperty(std::string_view name, std::string_view value);

    static void Configure(const Settings& settings);
    static const Settings& CurrentSettings();
    /// The recent calls, oldest first (at least the last kRecentEntries; older ones are dropped).
    static const std::vector<Entry>& Entries();
    static void ResetRecord();
};
