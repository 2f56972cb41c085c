/*
 * Restores the shared engine settings through each subsystem's own static calls and keeps no state
 * itself.
 */
#include "engine/platform/engine_state.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/platform/display.h"

void ResetEngineState() {
    Resources::Clear();
    Resources::SetRoot("assets");
    Time::Reset();
    Display::Reset();
    Log::SetEditor(false);
    Log::SetEcho(true);
}
