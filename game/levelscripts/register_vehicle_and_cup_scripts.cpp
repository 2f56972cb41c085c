#include "engine/core/component_registry.h"
#include "game/levelscripts/register_level_scripts.h"

void RegisterVehicleAndCupScripts(ComponentRegistry& registry) {
    (void)registry;
}
