/*
 * Answers both review steps from one shared state: each call settles its outcome at once and wraps
 * it in an operation stamped with the unscaled time plus the configured latency. The request hands
 * out an info whose id the launch checks, so a successful request has to come before a launch.
 */
#include "engine/platform/desktop/review_stand_in.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace {
struct ReviewState {
    ReviewStandIn::Settings settings;
    int64_t launched = 0;
    int64_t nextId = 1;
};
ReviewState& State() {
    static ReviewState state;
    return state;
}
}  // namespace

std::shared_ptr<ReviewOperation> ReviewManager::RequestReviewFlow() {
    ReviewState& s = State();
    // Ids start at 1, which leaves 0 to mark the info of a failed request.
    const ReviewInfo info{s.settings.requestError == ReviewErrorCode::NoError ? s.nextId++ : 0};
    return std::make_shared<ReviewOperation>(Time::UnscaledSinceStart() + s.settings.latencySeconds,
                                             s.settings.requestError, info);
}

std::shared_ptr<ReviewOperation> ReviewManager::LaunchReviewFlow(const ReviewInfo& info) {
    ReviewState& s = State();
    ReviewErrorCode error = s.settings.launchError;
    // A configured launch error takes precedence; an info with id 0 fails only when none is set.
    if (info.id == 0 && error == ReviewErrorCode::NoError) error = ReviewErrorCode::ErrorLaunchingFlow;
    if (error == ReviewErrorCode::NoError) {
        ++s.launched;
        Log::Info("[ReviewManager] the store shows its review prompt");
    }
    return std::make_shared<ReviewOperation>(Time::UnscaledSinceStart() + s.settings.latencySeconds, error,
                                             info);
}

void ReviewStandIn::Configure(const ReviewStandIn::Settings& settings) {
    State().settings = settings;
}
const ReviewStandIn::Settings& ReviewStandIn::CurrentSettings() {
    return State().settings;
}
int64_t ReviewStandIn::LaunchedCount() {
    return State().launched;
}
void ReviewStandIn::ResetRecord() {
    // The settings and nextId carry on, so ids are not reused.
    State().launched = 0;
}
