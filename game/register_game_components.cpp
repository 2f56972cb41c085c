#include "game/register_game_components.h"

#include "engine/core/component_registry.h"

void RegisterAllComponents(ComponentRegistry& registry) {
    (void)registry;
}
