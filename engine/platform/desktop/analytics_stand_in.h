#pragma once
// The desktop analytics: every event and user property is appended as one JSON line to
// "analytics.jsonl" in the data directory and kept in memory for tests; the dependency check
// answers after a latency with the status the settings give.
#include <string>
#include <vector>

#include "engine/platform/analytics_sdk.h"
#include "engine/platform/desktop/recent_entries.h"

class AnalyticsStandIn {
public:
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

    static void Configure(const Settings& settings);
    static const Settings& CurrentSettings();
    /// The last kRecentEntries calls, oldest first.
    static const RecentEntries<Entry>& Entries();
    static void ResetRecord();
};
