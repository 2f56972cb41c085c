#pragma once
// The store's in-app review prompt as a routine. Whether the store really shows it is the store's
// decision; the routine ends either way.
#include <functional>

#include "engine/core/routine.h"

class Component;

namespace Zenlo {

class StoreReview {
public:
    /// Requests and launches the review flow; errors are logged.
    static Routine CoRequestReview();
    /// The same, then calls `onComplete` when set.
    static Routine CoRequestReview(std::function<void()> onComplete);
    /// Starts CoRequestReview(onComplete) on `runner`.
    static void RequestReview(Component& runner, std::function<void()> onComplete);
};

}  // namespace Zenlo
