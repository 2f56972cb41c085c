/*
 * Gives error codes their names, and counts a store operation as done once the unscaled clock
 * reaches its done time.
 */
#include "engine/platform/review_manager.h"

#include "engine/core/time.h"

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
    // Reached only by a value that is none of the enumerators.
    return "Unknown";
}

bool ReviewOperation::IsDone() const {
    return Time::UnscaledSinceStart() >= doneTime_;
}
