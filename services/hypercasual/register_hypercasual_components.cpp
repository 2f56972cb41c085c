/*
 * Binds component types and some of their methods to text names in the registry, so that data can
 * refer to them by string. Each Register call starts a chain, and the Operation calls on it attach
 * methods to that type. The strings are the contract with the templates: renaming a C++ class or
 * method leaves them working, while changing a string breaks whatever refers to it.
 */
#include "services/hypercasual/register_hypercasual_components.h"

#include "engine/core/component_registry.h"
#include "services/hypercasual/ad_service.h"
#include "services/hypercasual/adjust_wrapper.h"
#include "services/hypercasual/cpi_test_kit.h"
#include "services/hypercasual/debug_text.h"
#include "services/hypercasual/fps_view.h"
#include "services/hypercasual/instruction.h"
#include "services/hypercasual/level_complete.h"
#include "services/hypercasual/reward_button.h"
#include "services/hypercasual/vibration_toggle_button.h"

namespace Zenlo::HyperCasual {

void RegisterHyperCasualComponents(ComponentRegistry& registry) {
    registry.Register<AdService>("AdService")
        .Operation("OnEmergencyNextButton", &AdService::OnEmergencyNextButton)
        .Operation("LoadRewarded", &AdService::LoadRewarded)
        .Operation("HideBanner", &AdService::HideBanner);
    registry.Register<AdjustWrapper>("AdjustWrapper")
        .Operation("CheckNewAttStatus", &AdjustWrapper::CheckNewAttStatus);
    registry.Register<CpiTestKit>("CpiTestKit").Operation("OnLevelStart", &CpiTestKit::OnLevelStart);
    registry.Register<CpiTestKitLauncher>("CpiTestKitLauncher");
    registry.Register<RewardButton>("RewardButton")
        .Operation("ToFree", &RewardButton::ToFree)
        .Operation("Reset", &RewardButton::Reset);
    registry.Register<VibrationToggleButton>("VibrationToggleButton")
        .Operation("ResetClicked", &VibrationToggleButton::ResetClicked);
    // Also names a base type, again by string, so "Graphic" has to match the name used for that
    // type.
    registry.Register<DebugText>("DebugText").Base("Graphic");
    // Only Hide is bound; Show needs a SystemService pointer from its caller.
    registry.Register<FpsView>("FpsView").Operation("Hide", &FpsView::Hide);
    registry.Register<LevelComplete>("LevelComplete")
        .Operation("Show", &LevelComplete::Show)
        .Operation("Hide", &LevelComplete::Hide);
    registry.Register<Instruction>("Instruction")
        .Operation("Show", &Instruction::Show)
        .Operation("Hide", &Instruction::Hide);
}

}  // namespace Zenlo::HyperCasual
