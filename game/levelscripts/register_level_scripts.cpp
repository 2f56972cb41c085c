/*
 * Runs the four group registrations in turn on the one registry passed in.
 */
#include "game/levelscripts/register_level_scripts.h"

void RegisterLevelScripts(ComponentRegistry& registry) {
    RegisterDeviceAndMoverScripts(registry);
    RegisterEnemyAndHazardScripts(registry);
    RegisterPuzzleAndWeaponScripts(registry);
    RegisterVehicleAndCupScripts(registry);
}
