#pragma once
// The desktop attribution: the start, tracked events, ad revenue and consent checks are appended as
// JSON lines to "attribution.jsonl" in the data directory (and counted for tests); the install
// attribution the settings describe is reported a little after the start.
#include <string>

#include "engine/platform/attribution_sdk.h"
#include "engine/platform/desktop/recent_entries.h"

/// What the local service reports by default: an organic install.
AttributionRecord OrganicAttribution();

class AttributionStandIn {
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

    static void Configure(const Settings& settings);
    static const Settings& CurrentSettings();
    /// The last kRecentEntries calls, oldest first.
    static const RecentEntries<Entry>& Entries();
    /// Forgets the start and the record (tests).
    static void Reset();
};
