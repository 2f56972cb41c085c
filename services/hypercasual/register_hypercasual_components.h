#pragma once
class ComponentRegistry;

namespace Zenlo::HyperCasual {
/// Registers the service layer's components for templates: adverts and their placeholder,
/// attribution and the CPI kit, the reward and vibration buttons, the frame-rate overlay, the
/// level-complete banner and the finger hint.
void RegisterHyperCasualComponents(ComponentRegistry& registry);
}  // namespace Zenlo::HyperCasual
