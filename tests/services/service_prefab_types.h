#pragma once
// What the service prefabs need loaded and registered: the asset loaders and the component types
// they name. Once per process; registering again would only replace the same entries.
#include "engine/audio/audio_components.h"
#include "engine/core/component_registry.h"
#include "engine/core/template.h"
#include "engine/render/render_registration.h"
#include "engine/ui/ui_components.h"
#include "foundation/register_foundation_components.h"
#include "services/hypercasual/register_service_components.h"

inline void RegisterServicePrefabTypes() {
    static const bool registered = [] {
        RegisterCoreAssetLoaders();
        RegisterRenderAssetLoaders();
        RegisterUiAssetLoaders();
        RegisterAudioAssetLoaders();
        ComponentRegistry& registry = ComponentRegistry::Get();
        RegisterRenderComponents(registry);
        RegisterUiComponents(registry);
        RegisterAudioComponents(registry);
        RegisterFoundationComponents(registry);
        Zenlo::HyperCasual::RegisterServiceComponents(registry);
        return true;
    }();
    (void)registered;
}
