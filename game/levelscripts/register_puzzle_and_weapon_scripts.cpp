#include "engine/core/component_registry.h"
#include "game/levelscripts/mole_holes.h"
#include "game/levelscripts/mole_table.h"
#include "game/levelscripts/mole_whack.h"
#include "game/levelscripts/motion_movers.h"
#include "game/levelscripts/motion_one_shots.h"
#include "game/levelscripts/motion_orbits.h"
#include "game/levelscripts/motion_spinners.h"
#include "game/levelscripts/register_level_scripts.h"

void RegisterPuzzleAndWeaponScripts(ComponentRegistry& registry) {
    registry.Register<Bees>("Bees");
    registry.Register<DashToPlayer>("DashToPlayer")
        .Operation("Dash", &DashToPlayer::Dash)
        .Operation("Stop", &DashToPlayer::Stop);
    registry.Register<SpiralPlacement>("SpiralPlacement");
    registry.Register<RotationFixer>("RotationFixer");
    registry.Register<ConstantMove>("ConstantMove");
    registry.Register<RotateAroundTarget>("RotateAroundTarget").Operation("Stop", &RotateAroundTarget::Stop);
    registry.Register<CarouselMovement>("CarouselMovement");
    registry.Register<ShakePosition>("ShakePosition");
    registry.Register<Dish>("Dish");
    registry.Register<Drill>("Drill");
    registry.Register<ToiletPaper>("ToiletPaper");
    registry.Register<RotateCylinder>("RotateCylinder");
    registry.Register<RotateCylinderPusher>("RotateCylinderPusher");
    registry.Register<RotateController>("RotateController");
    registry.Register<ObjectMoveController>("ObjectMoveController")
        .Operation("GoingCar", &ObjectMoveController::GoingCar);
    registry.Register<FreezeRotation>("FreezeRotation");
    registry.Register<Turner>("Turner").Operation("Turn", &Turner::TurnToContact);
    registry.Register<Scale>("Scale");
    registry.Register<Train>("Train");
    registry.Register<Cage>("Cage").Operation("Fall", &Cage::Fall);
    registry.Register<EatByTRex>("EatByTRex").Operation("OnTrigger", &EatByTRex::OnTrigger);

    registry.Register<MoguraTable>("MoguraTable");
    registry.Register<Mogura>("Mogura").Operation("OnKilled", &Mogura::OnKilled);
    registry.Register<WhackAMole>("WhackAMole");
    registry.Register<Mogura2Manager>("Mogura2Manager");
    registry.Register<Mogura2>("Mogura2");
}
