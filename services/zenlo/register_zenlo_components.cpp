/*
 * Makes three component classes known by string name and hands AdKeys its derived key class. The
 * strings are what templates refer to, so renaming a class must leave them alone unless the
 * templates change too.
 */
#include "services/zenlo/register_zenlo_components.h"

#include "engine/core/component_registry.h"
#include "services/zenlo/ad_keys.h"
#include "services/zenlo/ad_keys_prototype.h"
#include "services/zenlo/debug_menu_base.h"
#include "services/zenlo/hidden_command.h"
#include "services/zenlo/no_connection_window.h"

namespace Zenlo {

void RegisterZenloComponents(ComponentRegistry& registry) {
    registry.Register<HiddenCommand>("HiddenCommand").Base("Graphic");
    registry.Register<DebugMenuBase>("DebugMenuBase")
        .Operation("Show", &DebugMenuBase::Show)
        .Operation("Hide", &DebugMenuBase::Hide)
        .Operation("ResetSaveData", &DebugMenuBase::ResetSaveData);
    registry.Register<NoConnectionWindow>("NoConnectionWindow");
    AdKeys::RegisterDerived<AdKeysPrototype>();
}

}  // namespace Zenlo
