/*
 * Binds the template names Breakable and Gimic to their component types, exposes Gimic's OnGimic
 * as a callable operation, then passes the same registry on to the force and motion registration
 * functions.
 */
#include "game/gimmicks/register_gimmick_components.h"

#include "engine/core/component_registry.h"
#include "game/gimmicks/breakable.h"
#include "game/gimmicks/forces/register_force_components.h"
#include "game/gimmicks/gimic.h"
#include "game/gimmicks/motion/register_motion_components.h"

void RegisterGimmickComponents(ComponentRegistry& registry) {
    registry.Register<Breakable>("Breakable");
    registry.Register<Gimic>("Gimic").Operation("OnGimic", &Gimic::OnGimic);
    RegisterForceComponents(registry);
    RegisterMotionComponents(registry);
}
