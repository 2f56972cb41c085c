#pragma once
class ComponentRegistry;

/// Registers the hand windows and their button, the demo level and the hand listeners for templates.
void RegisterWindowComponents(ComponentRegistry& registry);
