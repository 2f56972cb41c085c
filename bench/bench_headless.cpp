// Single-core headless play: the bot plays the Standard level table for 120 simulated seconds on
// the executable's own session (no window, null audio device). Prints headless_sim_per_wall,
// simulated seconds per wall-clock second (target >= 150). With FLING_HEADLESS_LEVELS=1 it also
// prints, per level, its wall time and what its physics held on average per frame, to show where
// the cost is.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/bot/autoplay_bot.h"
#include "app/game_session.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/physics_private.h"
#include "engine/physics/physics_world.h"
#include "game/flow/main.h"

namespace {

// Runs 7200 fixed frames of the game in a plain loop, as fast as the CPU allows, and divides the
// simulated time by the wall time. Setup stays outside the timed part; the session lives in its
// own block so that it is gone before its data folder is deleted. When per-level output is on, a
// level-start listener closes the current LevelCost and opens the next, the frame loop adds a
// sample to the last one, and the end of the run closes it.
constexpr double kSeconds = 120.0;
constexpr double kFrameTime = 1.0 / 60.0;

using Clock = std::chrono::steady_clock;

/// One level's share of the run, from its start to the next level's.
struct LevelCost {
    std::string path;
    double simStart = 0, simEnd = 0;
    Clock::time_point wallStart, wallEnd;
    long frames = 0;
    double objects = 0, bodies = 0, awake = 0, manifolds = 0, touching = 0, pairs = 0, joints = 0;

    // Fields hold sums over frames until Print divides them: 300 frames with 20 bodies each give
    // 6000 here and 20 in the output.
    void Sample(PhysicsWorldImpl& p) {
        ++frames;
        btDiscreteDynamicsWorld& d = p.dynamics;
        objects += d.getNumCollisionObjects();
        for (int i = 0; i < d.getNumCollisionObjects(); ++i) {
            const btCollisionObject* o = d.getCollisionObjectArray()[i];
            // Objects include static geometry and anything else in the Bullet world; only dynamic
            // ones tagged kBodyObject count as bodies, and awake is a subset of those.
            if (o->isStaticOrKinematicObject() || o->getUserIndex() != kBodyObject) continue;
            bodies += 1;
            if (o->isActive()) awake += 1;
        }
        // Bullet keeps a manifold for a near pair even while it has no contact points, so touching
        // can be well below manifolds.
        manifolds += p.dispatcher.getNumManifolds();
        for (int i = 0; i < p.dispatcher.getNumManifolds(); ++i)
            if (p.dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0) touching += 1;
        pairs += p.broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
        for (int i = 0; i < d.getNumConstraints(); ++i)
            if (d.getConstraint(i)->isEnabled()) joints += 1;
    }
    void Print() const {
        const double wall = std::chrono::duration<double>(wallEnd - wallStart).count();
        // A level replaced before its first sample has zero frames; dividing by 1 then prints
        // zeros instead of NaN.
        const double n = frames > 0 ? static_cast<double>(frames) : 1.0;
        std::printf(
            "level %-16s sim_s=%5.2f wall_ms=%6.1f sim_per_wall=%6.1f objects=%5.0f bodies=%5.0f "
            "awake=%5.0f manifolds=%5.0f touching=%5.0f pairs=%5.0f joints=%5.0f\n",
            path.c_str(), simEnd - simStart, wall * 1e3, (simEnd - simStart) / wall, objects / n, bodies / n,
            awake / n, manifolds / n, touching / n, pairs / n, joints / n);
    }
};

void BM_HeadlessStandardTable(benchmark::State& state) {
    const bool perLevel = std::getenv("FLING_HEADLESS_LEVELS") != nullptr;
    for (auto _ : state) {
        std::string dir = (std::filesystem::temp_directory_path() / "fling-headless-XXXXXX").string();
        // mkdtemp overwrites the XXXXXX in place, so it needs the string's own writable buffer,
        // and dir then names the real folder.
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
        // Declared outside the session's block: the listener holds a reference to it, and the
        // entries are printed after the session has ended.
        std::vector<LevelCost> levels;
        {
            GameSession session;
            Log::SetEcho(false);
            if (!session.Configure(o) || !session.Start(true)) {
                state.SkipWithError("the headless session did not start");
                return;
            }
            session.world().System<AutoplayBot>();
            if (perLevel)
                session.main().OnLevelStarted.Add([&levels](const LevelReport& r) {
                    const auto now = Clock::now();
                    // Empty on the first report, when there is no earlier level to close.
                    if (!levels.empty()) {
                        levels.back().wallEnd = now;
                        levels.back().simEnd = Time::SinceStart();
                    }
                    LevelCost cost;
                    cost.path = r.path;
                    cost.simStart = Time::SinceStart();
                    cost.wallStart = now;
                    levels.push_back(cost);
                });
            PhysicsWorldImpl& physics = session.world().System<PhysicsWorld>().Impl();
            // 120 / (1/60) gives 7200 frames.
            const auto frames = static_cast<long>(kSeconds / kFrameTime);
            const auto t0 = Clock::now();
            for (long f = 0; f < frames; ++f) {
                session.world().Frame(kFrameTime);
                // A level that starts during a frame also gets that frame's sample. Sampling runs
                // inside the timed loop, so it adds to the wall times.
                if (perLevel && !levels.empty()) levels.back().Sample(physics);
            }
            const auto t1 = Clock::now();
            wall = std::chrono::duration<double>(t1 - t0).count();
            // No later level start will close the last entry, so the end of the run does.
            if (!levels.empty()) {
                levels.back().wallEnd = t1;
                levels.back().simEnd = Time::SinceStart();
            }
        }
        std::filesystem::remove_all(dir);
        for (const LevelCost& l : levels) l.Print();
        state.SetIterationTime(wall);
        state.counters["headless_sim_per_wall"] = kSeconds / wall;
        std::printf("headless_sim_per_wall=%.1f\n", kSeconds / wall);
    }
}

BENCHMARK(BM_HeadlessStandardTable)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
