// Single-core headless play: the bot plays the Standard level table for 120 simulated seconds on
// the executable's own session (no window, null audio device). Prints headless_sim_per_wall,
// simulated seconds per wall-clock second (target >= 150).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/app_options.h"
#include "app/bot/autoplay_bot.h"
#include "app/game_session.h"
#include "engine/core/log.h"

namespace {

constexpr double kSeconds = 120.0;
constexpr double kFrameTime = 1.0 / 60.0;

void BM_HeadlessStandardTable(benchmark::State& state) {
    for (auto _ : state) {
        std::string dir = (std::filesystem::temp_directory_path() / "fling-headless-XXXXXX").string();
        if (!mkdtemp(dir.data())) {
            state.SkipWithError("no temporary data folder");
            return;
        }
        AppOptions o;
        o.headless = true;
        o.assets = FLING_ASSET_DIR;
        o.dataDir = dir;
        o.table = "Standard";
        o.seeded = true;
        o.seed = 1;
        double wall = 0;
        {
            GameSession session;
            Log::SetEcho(false);
            if (!session.Configure(o) || !session.Start(true)) {
                state.SkipWithError("the headless session did not start");
                return;
            }
            session.world().System<AutoplayBot>();
            const auto frames = static_cast<long>(kSeconds / kFrameTime);
            const auto t0 = std::chrono::steady_clock::now();
            for (long f = 0; f < frames; ++f) session.world().Frame(kFrameTime);
            wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        std::filesystem::remove_all(dir);
        state.SetIterationTime(wall);
        state.counters["headless_sim_per_wall"] = kSeconds / wall;
        std::printf("headless_sim_per_wall=%.1f\n", kSeconds / wall);
    }
}

BENCHMARK(BM_HeadlessStandardTable)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
