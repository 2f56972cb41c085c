#pragma once
// The outside SDKs answer asynchronously. Their stand-ins post each answer here, and the service
// layer delivers them on the main thread once per frame, as the real SDKs do through the engine's
// message pump.
#include <cstddef>
#include <functional>

class MainThreadQueue {
public:
    /// Runs `callback` on the first Deliver at least `delaySeconds` of unscaled time from now.
    static void Post(std::function<void()> callback, double delaySeconds = 0);
    /// Runs every due callback, earliest due first, posting order on ties. Callbacks posted while
    /// delivering wait for the next Deliver.
    static void Deliver();
    static size_t PendingCount();
    /// Drops everything still pending (tests, shutdown).
    static void Clear();
};
