#include "app/game_app.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/window/window_runner.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/data_paths.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/display.h"
#include "game/flow/main.h"
#include "game/register_game_components.h"

std::string FindAssetRoot(const std::string& option) {
    if (!option.empty()) return option;
    if (const char* env = std::getenv("FLING_ASSETS"); env && *env) return env;
    return FLING_DEFAULT_ASSET_DIR;
}

namespace {
void PrintLevelLines(Main& main) {
    main.OnLevelStarted.Add([](const LevelReport& r) {
        std::printf("level %d start %s t=%.3f\n", r.index, r.path.c_str(), Time::SinceStart());
        std::fflush(stdout);
    });
    main.OnLevelEnded.Add([](const LevelReport& r) {
        std::printf("level %d end %s %s kills=%d time=%.3f t=%.3f\n", r.index, r.path.c_str(),
                    LevelOutcomeName(r.outcome), r.kills, r.seconds, Time::SinceStart());
        std::fflush(stdout);
    });
}

bool LimitReached(const AppOptions& o, long frame) {
    return (o.frames > 0 && frame >= o.frames) || (o.seconds > 0 && Time::SinceStart() >= o.seconds);
}
}  // namespace

int RunApp(const AppOptions& o) {
    if (o.seeded) Random::InitState(o.seed);
    if (!o.dataDir.empty()) DataPaths::SetPersistentDataPath(o.dataDir);
    Resources::SetRoot(FindAssetRoot(o.assets));
    if (!std::filesystem::is_directory(Resources::Root())) {
        std::fprintf(stderr, "fling: asset folder \"%s\" not found (set --assets)\n", Resources::Root().c_str());
        return 1;
    }
    RegisterAllAssetLoaders();
    RegisterAllComponents(ComponentRegistry::Get());
    if (o.dpi > 0 || o.posed) Display::Pose(o.width, o.height, o.dpi, o.refreshRate);

    std::string reason;
    bool headless = o.headless || !CanOpenWindow(&reason);
    if (!o.headless && headless) std::fprintf(stderr, "fling: no window (%s); playing headless\n", reason.c_str());

    World world;
    Time::SetFixedDeltaTime(static_cast<float>(o.fixedDt));
    world.System<AudioSystem>().Start(headless ? AudioOutput::Null : AudioOutput::Device);
    Node* scene = Instantiate(world, o.scene);
    Main* main = scene ? scene->GetComponentInChildren<Main>() : nullptr;
    if (!main) {
        std::fprintf(stderr, "fling: the scene \"%s\" did not load or has no Main\n", o.scene.c_str());
        return 1;
    }
    PrintLevelLines(*main);

    int status = 0;
    if (headless) {
        long frame = 0;
        long frames = o.frames <= 0 && o.seconds <= 0 ? 600 : o.frames;
        AppOptions limits = o;
        limits.frames = frames;
        while (!LimitReached(limits, frame)) {
            world.Frame(o.frameTime);
            ++frame;
        }
        if (!o.screenshot.empty()) status = RenderScreenshot(world, o.screenshot, Display::Width(), Display::Height());
    } else {
        WindowOptions w;
        w.width = o.posed ? w.width : o.width;
        w.height = o.posed ? w.height : o.height;
        w.frames = o.frames;
        w.screenshot = o.screenshot;
        long frame = 0;
        status = RunWindow(world, w, [&] { return !LimitReached(o, ++frame); });
    }
    Prefs::Save();
    return status;
}
