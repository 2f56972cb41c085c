#pragma once
class ComponentRegistry;

/// Registers the progress components (hand windows, AB-test scene components) for templates.
void RegisterProgressComponents(ComponentRegistry& registry);
