/*
 * Keeps a raycaster in the UI system's list for as long as it is enabled.
 */
#include "engine/ui/base_raycaster.h"

#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

void BaseRaycaster::OnEnable() {
    world().System<UiSystem>().AddRaycaster(this);
}

void BaseRaycaster::OnDisable() {
    if (auto* ui = world().FindSystem<UiSystem>()) ui->RemoveRaycaster(this);
}
