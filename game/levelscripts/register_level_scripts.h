#pragma once
class ComponentRegistry;

// The scripts written for single levels, registered for templates by family group.

/// Contact, kill and trigger devices; scene switches; movers and loops; spawners and arrangements;
/// animation helpers; camera and time; visual effect managers; physics helpers and the pendulum.
void RegisterDeviceAndMoverScripts(ComponentRegistry& registry);
/// Enemy behaviours, kill devices and hazards, the reaction chain, forces and physics props.
void RegisterEnemyAndHazardScripts(ComponentRegistry& registry);
/// Motion scripts, devices and puzzles, held objects, weapons and attachments, visual, light and sound
/// effects, whack-a-mole, spawners and waves.
void RegisterPuzzleAndWeaponScripts(ComponentRegistry& registry);
/// The enemy train, the truck, the skewer, stick-and-fix, the completion mover, the suction cup and
/// its dispenser, the crystals and the small helpers.
void RegisterVehicleAndCupScripts(ComponentRegistry& registry);

/// All of the above.
void RegisterLevelScripts(ComponentRegistry& registry);
