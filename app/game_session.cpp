/*
 * Brings the game up in two steps that must run in order. Configure keeps a copy of the options
 * and sets up what the whole process shares: the data folder, asset roots, platform settings,
 * loaders, components and statics of the game. Start then builds the world from that copy,
 * instantiates the scene and finds the Main that main() hands out. Each step prints its reason and
 * returns false at the first failure, without undoing what was already set, and world() and main()
 * may be used only after Start has returned true.
 */
#include "app/game_session.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/asset.h"
#include "engine/core/component_registry.h"
#include "engine/core/data_paths.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/platform/desktop/platform_settings.h"
#include "engine/platform/display.h"
#include "game/flow/level.h"
#include "game/flow/main.h"
#include "game/progress/ab_tests.h"
#include "game/register_game_components.h"
#include "services/stand_ins/ad_placeholder_view.h"

namespace {
/// The tables under the asset roots, for the message of a mistyped --table.
std::string LevelTableNames(const AppOptions& o) {
    std::vector<std::string> names;
    std::vector<std::string> roots{Resources::Root()};
    roots.insert(roots.end(), o.extraAssets.begin(), o.extraAssets.end());
    for (const std::string& root : roots) {
        // With an error code the iterator of a missing LevelTables folder equals the end, so that
        // root adds no names instead of throwing.
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(root + "/LevelTables", error))
            if (entry.is_regular_file() && entry.path().extension() == ".txt")
                names.push_back(entry.path().stem().string());
    }
    // unique drops only neighbouring duplicates, hence the sort: "b", "a", "b" from two roots
    // becomes "a, b".
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "none" : text;
}
}  // namespace

std::string FindAssetRoot(const std::string& option) {
    if (!option.empty()) return option;
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("FLING_ASSETS"); env && *env) return env;
    return FLING_DEFAULT_ASSET_DIR;
}

bool GameSession::Configure(const AppOptions& o) {
    options_ = o;
    if (o.seeded) Random::InitState(o.seed);
    if (!o.dataDir.empty()) DataPaths::SetPersistentDataPath(o.dataDir);
    std::string error;
    // Taken after the path is set, since the lock file goes into the folder that path names.
    if (!dataLock_.Acquire(DataPaths::PersistentDataPath(), &error)) {
        std::fprintf(stderr, "fling: %s\n", error.c_str());
        return false;
    }
    Resources::SetRoot(FindAssetRoot(o.assets));
    if (!std::filesystem::is_directory(Resources::Root())) {
        std::fprintf(stderr, "fling: asset folder \"%s\" not found (set --assets)\n",
                     Resources::Root().c_str());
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
    if (!o.platformSettingsFile.empty() && !platform.LoadFile(o.platformSettingsFile, &error)) {
        std::fprintf(stderr, "fling: %s\n", error.c_str());
        return false;
    }
    // Settings are collected here and applied once below, so one that does not parse stops the
    // start before Apply.
    for (const auto& option : o.platformSettings)
        if (!platform.Parse(option, &error)) {
            std::fprintf(stderr, "fling: --platform %s\n", error.c_str());
            return false;
        }
    platform.Apply();
    RegisterAllAssetLoaders();
    if (!o.table.empty() && !Resources::Exists<TextAsset>("LevelTables/" + o.table)) {
        std::fprintf(stderr, "fling: --table %s: there is no level table \"LevelTables/%s\" (tables: %s)\n",
                     o.table.c_str(), o.table.c_str(), LevelTableNames(o).c_str());
        return false;
    }
    RegisterAllComponents(ComponentRegistry::Get());
    // These statics are set before Start instantiates the scene; an empty table name means no
    // override.
    Main::levelTableOverride = o.table;
    Main::interstitialInterval = o.interstitialInterval;
    if (!o.skin.empty()) AbTests::Skin = o.skin;
    // Without posing, width and height are left for RunApp to use as the window size.
    if (o.posed) Display::Pose(o.width, o.height, o.dpi, o.refreshRate);
    return true;
}

bool GameSession::Start(bool headless) {
    world_ = std::make_unique<World>();
    Time::SetFixedDeltaTime(static_cast<float>(options_.fixedDt));
    world_->System<AudioSystem>().Start(headless ? AudioOutput::Null : AudioOutput::Device);
    Node* scene = Instantiate(*world_, options_.scene);
    // Null both when the scene did not load and when it has no Main; the branches below tell the
    // two apart.
    main_ = scene ? scene->GetComponentInChildren<Main>() : nullptr;
    if (!main_ && scene && scene->GetComponent<Level>()) {
        // A level on its own plays inside the main scene, as a level placed under Main.
        Node* mainScene = Instantiate(*world_, "Scenes/Main");
        main_ = mainScene ? mainScene->GetComponentInChildren<Main>() : nullptr;
        if (main_) scene->SetParent(main_->node(), false);
    }
    // main_ is null here too, as there was no scene to search. RunApp reads the cleared flag
    // through SceneLoaded and has the watcher reload at once.
    if (!scene && options_.watch) {
        // The level is being written: run the main scene and let the watcher show the error.
        sceneLoaded_ = false;
        Node* mainScene = Instantiate(*world_, "Scenes/Main");
        main_ = mainScene ? mainScene->GetComponentInChildren<Main>() : nullptr;
    }
    // Reached with null when a scene fails to load without watching, when it holds neither a Main
    // nor a Level at its root, or when the main scene itself gives no Main.
    if (!main_) {
        std::fprintf(stderr, "fling: the scene \"%s\" did not load or has no Main\n", options_.scene.c_str());
        return false;
    }
    Zenlo::HyperCasual::AdPlaceholderView::AttachTo(*world_);
    return true;
}
