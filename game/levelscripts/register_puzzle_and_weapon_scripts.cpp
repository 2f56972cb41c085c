#include "engine/core/component_registry.h"
#include "game/levelscripts/mole_holes.h"
#include "game/levelscripts/mole_table.h"
#include "game/levelscripts/mole_whack.h"
#include "game/levelscripts/register_level_scripts.h"

void RegisterPuzzleAndWeaponScripts(ComponentRegistry& registry) {
    registry.Register<MoguraTable>("MoguraTable");
    registry.Register<Mogura>("Mogura").Operation("OnKilled", &Mogura::OnKilled);
    registry.Register<WhackAMole>("WhackAMole");
    registry.Register<Mogura2Manager>("Mogura2Manager");
    registry.Register<Mogura2>("Mogura2");
}
