#pragma once
// The store's in-app review service: request a review flow, then launch it with the information
// received. Both are asynchronous operations that finish after a latency of unscaled time. The
// platform backend supplies ReviewManager's definitions.
#include <cstdint>
#include <memory>
#include <string_view>

enum class ReviewErrorCode { NoError, PlayStoreNotFound, ErrorRequestingFlow, ErrorLaunchingFlow };

/// Member name of the code ("NoError").
std::string_view ReviewErrorCodeName(ReviewErrorCode code);

/// What a successful request gives; handed back to LaunchReviewFlow.
struct ReviewInfo {
    int64_t id = 0;
};

/// A pending store operation; poll IsDone once per frame.
class ReviewOperation {
public:
    ReviewOperation(double doneTime, ReviewErrorCode error, ReviewInfo result)
        : doneTime_(doneTime), error_(error), result_(result) {}
    bool IsDone() const;
    ReviewErrorCode Error() const { return error_; }
    const ReviewInfo& Result() const { return result_; }

private:
    double doneTime_;
    ReviewErrorCode error_;
    ReviewInfo result_;
};

class ReviewManager {
public:
    std::shared_ptr<ReviewOperation> RequestReviewFlow();
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info);
};
