#pragma once
class ComponentRegistry;

namespace Zenlo::HyperCasual {
/// Registers the service layer's scene components for templates.
void RegisterServiceComponents(ComponentRegistry& registry);
}  // namespace Zenlo::HyperCasual
