#pragma once
class ComponentRegistry;

/// Registers the enemy, its container, its hit-reaction hooks and the companion components.
void RegisterEnemyComponents(ComponentRegistry& registry);
