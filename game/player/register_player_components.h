#pragma once
class ComponentRegistry;

/// Registers the player rig, the hand, throwables, grab points and the hand's reaction components.
void RegisterPlayerComponents(ComponentRegistry& registry);
