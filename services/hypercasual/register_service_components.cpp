/*
 * Registers the system service with its bound operations, then passes the same registry to the two
 * other registration functions. One call therefore covers the whole service layer, and a caller
 * need not run those functions itself.
 */
#include "services/hypercasual/register_service_components.h"

#include <variant>

#include "engine/core/component_registry.h"
#include "services/hypercasual/register_hypercasual_components.h"
#include "services/hypercasual/system_service.h"
#include "services/zenlo/register_zenlo_components.h"

namespace Zenlo::HyperCasual {
void RegisterServiceComponents(ComponentRegistry& registry) {
    // The operation names are looked up as text, so they must stay as they are when a method is
    // renamed, unless the templates change with them.
    registry.Register<SystemService>("SystemService")
        .Operation("ShowDebugMenu", &SystemService::ShowDebugMenu)
        .Operation("ResetSaveData", &SystemService::ResetSaveData)
        .Operation("RequestInAppReviewForDebug", &SystemService::RequestInAppReviewForDebug)
        .Operation("ShowMediationDebugger", &SystemService::ShowMediationDebugger)
        .Operation("ShowCreativeDebugger", &SystemService::ShowCreativeDebugger)
        .Operation("HideBanner", &SystemService::HideBanner)
        .Operation("LoadRewarded", &SystemService::LoadRewarded)
        .Operation("ClearShadowDistanceOverride", &SystemService::ClearShadowDistanceOverride)
        .Operation("SetEnableFpsView", &SystemService::SetEnableFpsView)
        .Operation("SetEnableLevelMoveDebug", &SystemService::SetEnableLevelMoveDebug);
    RegisterHyperCasualComponents(registry);
    Zenlo::RegisterZenloComponents(registry);
}
}  // namespace Zenlo::HyperCasual
