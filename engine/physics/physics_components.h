#pragma once
class ComponentRegistry;

/// Registers Rigidbody, the colliders and the joints for templates.
void RegisterPhysicsComponents(ComponentRegistry& registry);
