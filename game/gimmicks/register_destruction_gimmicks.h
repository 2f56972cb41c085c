#pragma once
class ComponentRegistry;

/// Registers the contact gimmicks, the destruction gimmicks, black holes, the bull and the heart
/// steal for templates, with the operations scene events call.
void RegisterDestructionGimmicks(ComponentRegistry& registry);
