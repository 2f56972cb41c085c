#pragma once
class ComponentRegistry;

/// Registers the foundation's component types (sound manager, multi-pointer input module,
/// full-screen input handler) for templates.
void RegisterFoundationComponents(ComponentRegistry& registry);
