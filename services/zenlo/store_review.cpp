/*
 * Runs the review prompt in two asynchronous steps, request then launch, yielding a frame at a
 * time until each is done. The launch needs the result of the request, so a failed request skips
 * it.
 */
#include "services/zenlo/store_review.h"

#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/platform/review_manager.h"

namespace Zenlo {

Routine StoreReview::CoRequestReview() {
    return CoRequestReview(nullptr);
}

// `onComplete` is taken by value so that the routine owns it across its yields, after the caller's
// argument is gone.
Routine StoreReview::CoRequestReview(std::function<void()> onComplete) {
    ReviewManager manager;
    const std::shared_ptr<ReviewOperation> request = manager.RequestReviewFlow();
    while (!request->IsDone()) co_yield NextFrame{};
    Log::Info("CoAndroidReview: RequestReviewFlow()");
    if (request->Error() != ReviewErrorCode::NoError) {
        Log::Error("RequestReviewFlow Error: " + std::string(ReviewErrorCodeName(request->Error())));
    } else {
        const std::shared_ptr<ReviewOperation> launch = manager.LaunchReviewFlow(request->Result());
        Log::Info("CoAndroidReview: LauncheReviewFlow()");
        while (!launch->IsDone()) co_yield NextFrame{};
        if (launch->Error() != ReviewErrorCode::NoError)
            Log::Error("LaunchReviewFlow Error: " + std::string(ReviewErrorCodeName(launch->Error())));
        Log::Info("CoAndroidReview end : " + std::string(ReviewErrorCodeName(launch->Error())));
    }
    // Reached after a failed request or launch too, so a caller waiting for it always continues,
    // without learning the outcome.
    if (onComplete) onComplete();
}

void StoreReview::RequestReview(Component& runner, std::function<void()> onComplete) {
    runner.StartRoutine(CoRequestReview(std::move(onComplete)));
}

}  // namespace Zenlo
