#pragma once
// The operating system's low-memory notice. The window runner raises it (SDL_APP_LOWMEMORY on
// phones); the service layer answers by releasing assets nothing uses.
#include "engine/core/signal.h"

class LowMemory {
public:
    static Signal<>& OnLowMemory();
    /// Raises the notice on the main thread.
    static void Notify() { OnLowMemory().Invoke(); }
};
