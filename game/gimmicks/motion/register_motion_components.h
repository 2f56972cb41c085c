#pragma once
class ComponentRegistry;

/// Registers the motion components (tweens, handlers, movers) for templates.
void RegisterMotionComponents(ComponentRegistry& registry);
