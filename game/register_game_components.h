#pragma once
class ComponentRegistry;

/// Registers every component type of the game, the service layer, the foundation and the engine
/// for templates. Call once at start-up, before any template loads.
void RegisterAllComponents(ComponentRegistry& registry);
/// Registers how every asset type is read from the asset root (templates, text, textures,
/// materials, meshes, clips, controllers, sounds, fonts).
void RegisterAllAssetLoaders();
