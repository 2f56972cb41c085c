#pragma once
// Desktop has no store: a launched review flow is recorded and logged, and both results come from
// the settings.
#include <cstdint>

#include "engine/platform/review_manager.h"

class ReviewStandIn {
public:
    struct Settings {
        double latencySeconds = 0.2;
        ReviewErrorCode requestError = ReviewErrorCode::NoError;
        ReviewErrorCode launchError = ReviewErrorCode::NoError;
    };

    static void Configure(const Settings& settings);
    static const Settings& CurrentSettings();
    /// Review flows launched successfully this run.
    static int64_t LaunchedCount();
    static void ResetRecord();
};
