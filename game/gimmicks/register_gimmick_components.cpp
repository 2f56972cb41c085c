#include "game/gimmicks/register_gimmick_components.h"

#include "engine/core/component_registry.h"
#include "game/gimmicks/breakable.h"
#include "game/gimmicks/gimic.h"

void RegisterGimmickComponents(ComponentRegistry& registry) {
    registry.Register<Breakable>("Breakable");
    registry.Register<Gimic>("Gimic").Operation("OnGimic", &Gimic::OnGimic);
}
