#pragma once
class ComponentRegistry;

/// Registers the gimmick components for templates.
void RegisterGimmickComponents(ComponentRegistry& registry);
