#pragma once
// One run of the game: the engine set up from the options, the main scene instantiated and its
// `Main` found. The window runner, the headless runner and the level checker all start here.
#include <memory>
#include <string>

#include "app/app_options.h"
#include "app/data_folder_lock.h"
#include "engine/core/world.h"

class Main;

class GameSession {
public:
    /// Sets up data dir (locked for this process), asset root, stand-in settings, loaders, registry
    /// and display pose. False (printed) when something the game needs is missing or the data
    /// folder is in use by another instance.
    bool Configure(const AppOptions& options);
    /// Creates the world and instantiates the scene. False (printed) when the scene has no Main;
    /// when watching, a scene that does not load leaves the main scene running instead.
    bool Start(bool headless);
    /// False when the scene did not load and the main scene runs in its place (watching).
    bool SceneLoaded() const { return sceneLoaded_; }

    World& world() { return *world_; }
    Main& main() { return *main_; }

private:
    AppOptions options_;
    DataFolderLock dataLock_;
    std::unique_ptr<World> world_;
    Main* main_ = nullptr;
    bool sceneLoaded_ = true;
};

/// The asset folder: the option if given, else $FLING_ASSETS, else the sources' assets folder.
std::string FindAssetRoot(const std::string& option);
