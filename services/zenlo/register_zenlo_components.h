#pragma once
class ComponentRegistry;

namespace Zenlo {
/// Registers the Zenlo components for templates (tap code, debug menu, no-connection window) and
/// this product's key set for AdKeys::Instantiate.
void RegisterZenloComponents(ComponentRegistry& registry);
}  // namespace Zenlo
