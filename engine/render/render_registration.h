#pragma once
// Explicit registration (static initialisers are dropped from static libraries).
class ComponentRegistry;

/// "Camera", "Light", "Skybox", "SceneLighting", "MeshFilter", "MeshRenderer", "SkinnedRenderer",
/// "ParticleSystem" (operations Play, Stop, Clear) and "TrailRenderer" (operation Clear).
void RegisterRenderComponents(ComponentRegistry& registry);
/// Resources loaders: Texture ".png", Material ".mat.json", Mesh ".mesh.json",
/// RenderQuality ".quality.json", RenderTexture ".rendertexture.json".
void RegisterRenderAssetLoaders();
