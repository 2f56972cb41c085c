/*
 * Enters each force field and spawner in the registry under a string name, and links the concrete
 * fields to ForceField as their base.
 */
#include "game/gimmicks/forces/register_force_components.h"

#include "engine/core/component_registry.h"
#include "game/gimmicks/forces/force_field.h"
#include "game/gimmicks/forces/force_field_registrator.h"
#include "game/gimmicks/forces/pull_in_fan.h"
#include "game/gimmicks/forces/random_area_spawn_gimmick.h"
#include "game/gimmicks/forces/single_spawn_gimmick.h"
#include "game/gimmicks/forces/whirl_force_field.h"

void RegisterForceComponents(ComponentRegistry& registry) {
    registry.Register<ForceField>("ForceField");
    registry.Register<ForceFieldRegistrator>("ForceFieldRegistrator");
    // The base is given by name, so this string must match the one ForceField is registered under
    // above.
    registry.Register<PullInFan>("PullInFan").Base("ForceField");
    // The two whirling fields name ForceField directly, since WhirlForceField, their C++ parent,
    // has no entry here.
    registry.Register<TornadoForceField>("TornadoForceField").Base("ForceField");
    registry.Register<WashingMachineInside>("WashingMachineInside").Base("ForceField");
    registry.Register<RandomAreaSpawnGimmick>("RandomAreaSpawnGimmick");
    registry.Register<SingleSpawnGimmick>("SingleSpawnGimmick");
}
