#pragma once
class ComponentRegistry;

/// Registers the colour reactions and the components of their effects for templates.
void RegisterHitReactionComponents(ComponentRegistry& registry);
