#include "app/game_session.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/data_paths.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/platform/display.h"
#include "engine/platform/platform_settings.h"
#include "game/flow/main.h"
#include "game/progress/ab_tests.h"
#include "game/register_game_components.h"

std::string FindAssetRoot(const std::string& option) {
    if (!option.empty()) return option;
    if (const char* env = std::getenv("FLING_ASSETS"); env && *env) return env;
    return FLING_DEFAULT_ASSET_DIR;
}

bool GameSession::Configure(const AppOptions& o) {
    options_ = o;
    if (o.seeded) Random::InitState(o.seed);
    if (!o.dataDir.empty()) DataPaths::SetPersistentDataPath(o.dataDir);
    Resources::SetRoot(FindAssetRoot(o.assets));
    if (!std::filesystem::is_directory(Resources::Root())) {
        std::fprintf(stderr, "fling: asset folder \"%s\" not found (set --assets)\n", Resources::Root().c_str());
        return false;
    }
    for (const auto& extra : o.extraAssets) {
        if (!std::filesystem::is_directory(extra)) {
            std::fprintf(stderr, "fling: asset folder \"%s\" not found (--extra-assets)\n", extra.c_str());
            return false;
        }
        Resources::AddRoot(extra);
    }
    PlatformSettings platform;
    std::string error;
    if (!o.platformSettingsFile.empty() && !platform.LoadFile(o.platformSettingsFile, &error)) {
        std::fprintf(stderr, "fling: %s\n", error.c_str());
        return false;
    }
    for (const auto& option : o.platformSettings)
        if (!platform.Parse(option, &error)) {
            std::fprintf(stderr, "fling: --platform %s\n", error.c_str());
            return false;
        }
    platform.Apply();
    RegisterAllAssetLoaders();
    RegisterAllComponents(ComponentRegistry::Get());
    Main::levelTableOverride = o.table;
    Main::interstitialInterval = o.interstitialInterval;
    if (!o.skin.empty()) AbTests::Skin = o.skin;
    if (o.posed) Display::Pose(o.width, o.height, o.dpi, o.refreshRate);
    return true;
}

bool GameSession::Start(bool headless) {
    world_ = std::make_unique<World>();
    Time::SetFixedDeltaTime(static_cast<float>(options_.fixedDt));
    world_->System<AudioSystem>().Start(headless ? AudioOutput::Null : AudioOutput::Device);
    Node* scene = Instantiate(*world_, options_.scene);
    main_ = scene ? scene->GetComponentInChildren<Main>() : nullptr;
    if (!main_) {
        std::fprintf(stderr, "fling: the scene \"%s\" did not load or has no Main\n", options_.scene.c_str());
        return false;
    }
    return true;
}
