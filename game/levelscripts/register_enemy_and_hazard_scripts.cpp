#include "engine/core/component_registry.h"
#include "game/levelscripts/register_level_scripts.h"

void RegisterEnemyAndHazardScripts(ComponentRegistry& registry) {
    (void)registry;
}
