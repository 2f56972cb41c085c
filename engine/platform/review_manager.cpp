#include "engine/platform/review_manager.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace {
struct ReviewState {
    ReviewManager::Settings settings;
    int64_t launched = 0;
    int64_t nextId = 1;
};
ReviewState& State() {
    static ReviewState state;
    return state;
}
}  // namespace

std::string_view ReviewErrorCodeName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::PlayStoreNotFound:
            return "PlayStoreNotFound";
        case ReviewErrorCode::ErrorRequestingFlow:
            return "ErrorRequestingFlow";
        case ReviewErrorCode::ErrorLaunchingFlow:
            return "ErrorLaunchingFlow";
    }
    return "Unknown";
}

bool ReviewOperation::IsDone() const {
    return Time::UnscaledSinceStart() >= doneTime_;
}

std::shared_ptr<ReviewOperation> ReviewManager::RequestReviewFlow() {
    ReviewState& s = State();
    const ReviewInfo info{s.settings.requestError == ReviewErrorCode::NoError ? s.nextId++ : 0};
    return std::make_shared<ReviewOperation>(Time::UnscaledSinceStart() + s.settings.latencySeconds,
                                             s.settings.requestError, info);
}

std::shared_ptr<ReviewOperation> ReviewManager::LaunchReviewFlow(const ReviewInfo& info) {
    ReviewState& s = State();
    ReviewErrorCode error = s.settings.launchError;
    if (info.id == 0 && error == ReviewErrorCode::NoError) error = ReviewErrorCode::ErrorLaunchingFlow;
    if (error == ReviewErrorCode::NoError) {
        ++s.launched;
        Log::Info("[ReviewManager] the store shows its review prompt");
    }
    return std::make_shared<ReviewOperation>(Time::UnscaledSinceStart() + s.settings.latencySeconds, error,
                                             info);
}

void ReviewManager::Configure(const Settings& settings) {
    State().settings = settings;
}
const ReviewManager::Settings& ReviewManager::CurrentSettings() {
    return State().settings;
}
int64_t ReviewManager::LaunchedCount() {
    return State().launched;
}
void ReviewManager::ResetRecord() {
    State().launched = 0;
}
