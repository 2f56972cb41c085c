// The busy level (Levels/Bench_Busy: 20 enemies, 20 props, the bot playing) drawn in a hidden
// window on a fixed frame time, as the game draws it. Prints the renderer's own draw-call count
// (scene + shadow, the most in one frame and the mean) and the wall time per frame beside it, as
// `name=value` lines. Needs a display: run it under `xvfb-run -a`.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/bot/autoplay_bot.h"
#include "app/game_session.h"
#include "app/window/window_runner.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/render/gl/gl_renderer.h"
#include "game/flow/level.h"
#include "game/flow/main.h"

namespace {
constexpr long kWarmupFrames = 120;
constexpr long kMeasuredFrames = 480;
}  // namespace

int main() {
    std::string dataDir = (std::filesystem::temp_directory_path() / "fling-bench-XXXXXX").string();
    if (!mkdtemp(dataDir.data())) return 1;
    Log::SetEcho(false);
    AppOptions options;
    options.dataDir = dataDir;
    options.assets = FLING_ASSET_DIR;
    options.seed = 1;
    options.seeded = true;
    GameSession session;
    if (!session.Configure(options) || !session.Start(true)) return 1;
    World& world = session.world();
    Resources::AddRoot(FLING_BENCH_ASSET_DIR);
    Instantiate(world, "Levels/Bench_Busy", session.main().node());
    world.System<AutoplayBot>();

    long frame = 0, measured = 0;
    long long scene = 0, shadow = 0;
    int most = 0;
    double seconds = 0;
    auto last = std::chrono::steady_clock::now();
    auto perFrame = [&] {
        const auto now = std::chrono::steady_clock::now();
        if (++frame > kWarmupFrames) {
            const GlRenderer::Stats& stats = world.System<GlRenderer>().LastStats();
            scene += stats.drawCalls;
            shadow += stats.shadowDrawCalls;
            most = std::max(most, stats.drawCalls + stats.shadowDrawCalls);
            seconds += std::chrono::duration<double>(now - last).count();
            ++measured;
        }
        last = now;
        return true;
    };
    WindowOptions window;
    window.hidden = true;
    window.vsync = false;
    window.fixedFrameTime = 1.0 / 60.0;
    window.frames = kWarmupFrames + kMeasuredFrames;
    const int result = RunWindow(world, window, perFrame);
    std::filesystem::remove_all(dataDir);
    if (result != kWindowOk || measured == 0) {
        std::fprintf(stderr, "bench_render_busy: no window (run under xvfb-run -a)\n");
        return 1;
    }
    const bool playing = session.main().level && session.main().level->node()->Name() == "Bench_Busy";
    std::printf("draw_calls=%d\n", most);
    std::printf("draw_calls_mean=%.1f\n", double(scene + shadow) / measured);
    std::printf("scene_draw_calls_mean=%.1f\n", double(scene) / measured);
    std::printf("shadow_draw_calls_mean=%.1f\n", double(shadow) / measured);
    std::printf("frame_ms=%.2f\n", seconds * 1000 / measured);
    std::printf("busy_level_playing=%d\n", playing ? 1 : 0);
    return 0;
}
