/*
 * Adds a short list of named components, some with a method that events can call by name. The
 * entries do not depend on each other's order, as none names another as its base.
 */
#include "engine/core/component_registry.h"
#include "game/levelscripts/register_level_scripts.h"
#include "game/levelscripts/vehicle_crystals.h"
#include "game/levelscripts/vehicle_devices.h"
#include "game/levelscripts/vehicle_rubber_cup.h"
#include "game/levelscripts/vehicle_small_helpers.h"

void RegisterVehicleAndCupScripts(ComponentRegistry& registry) {
    // A separate type from Train in the puzzle group and TriggerTrain in the device group.
    registry.Register<EnemyTrain>("EnemyTrain");
    registry.Register<TruckGimmick>("TruckGimmick")
        .Operation("ProcessTriggerEnter", &TruckGimmick::ProcessTriggerEnter);
    registry.Register<KushizashiSticky>("KushizashiSticky")
        .Operation("KushizashiTo", &KushizashiSticky::KushizashiTo);
    registry.Register<StickAndFix>("StickAndFix").Operation("StickTo", &StickAndFix::StickTo);
    registry.Register<OnCompleteMove>("OnCompleteMove");
    // OnGrab is bound on the manager, so an event has to address RubberCupManager; RubberCup below
    // has no operation chained on.
    registry.Register<RubberCupManager>("RubberCupManager").Operation("OnGrab", &RubberCupManager::OnGrab);
    registry.Register<RubberCup>("RubberCup");
    registry.Register<CrystalAnimation>("CrystalAnimation");
    registry.Register<CrystalKillRange>("CrystalKillRange");
    registry.Register<PartnerDieFight>("PartnerDieFight");
    registry.Register<KutaCat>("KutaCat").Operation("GrabCat", &KutaCat::GrabCat);
    registry.Register<ScaleAnimation>("ScaleAnimation");
    registry.Register<HydeEditor>("HydeEditor");
    registry.Register<HydeRender>("HydeRender");
}
