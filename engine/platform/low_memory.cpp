/*
 * Hands out one process-wide signal, built on first use and shared by subscribers and Notify.
 */
#include "engine/platform/low_memory.h"

Signal<>& LowMemory::OnLowMemory() {
    static Signal<> signal;
    return signal;
}
