#pragma once
// Registration of audio for templates and resources; both are explicit (see the registry).
class ComponentRegistry;

/// AudioSource (with Play, Stop, Pause and UnPause for scene events) and AudioListener.
void RegisterAudioComponents(ComponentRegistry& registry);
/// AudioClip from ".wav" files.
void RegisterAudioAssetLoaders();
