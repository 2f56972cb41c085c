#pragma once
// Registration of the animation module: the Animator for templates, and the loaders of clips
// ("<path>.anim.json") and controllers ("<path>.controller.json") for Resources.
class ComponentRegistry;

/// Registers "Animator" with the operations SetTrigger, ResetTrigger, Play (a state name, from the
/// start) and Rebind for scene events.
void RegisterAnimComponents(ComponentRegistry& registry);
void RegisterAnimAssetLoaders();
