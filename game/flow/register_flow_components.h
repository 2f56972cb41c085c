#pragma once
class ComponentRegistry;

/// Registers the game-flow components (Main, Level, rules, main UI, effect pool) for templates.
void RegisterFlowComponents(ComponentRegistry& registry);
