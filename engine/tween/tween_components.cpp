/*
 * Fulfils the registration call with an empty body, leaving the registry untouched.
 */
#include "engine/tween/tween_components.h"

#include "engine/core/component_registry.h"

void RegisterTweenComponents(ComponentRegistry&) {}
