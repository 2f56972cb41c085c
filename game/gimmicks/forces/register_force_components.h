#pragma once
class ComponentRegistry;

/// Registers the force fields and spawners for templates.
void RegisterForceComponents(ComponentRegistry& registry);
