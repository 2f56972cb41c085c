// The `fling` executable: command line, then the headless runner.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

int main(int argc, char** argv) {
    CLI::App app{"Fling: drag to aim, release to launch the fist, catch and throw."};
    bool headless = false;
    long frames = 0;
    double seconds = 0;
    double fixedDt = 0.02;
    uint64_t seed = 0;
    app.add_flag("--headless", headless, "Run without a window, on a fixed frame time");
    app.add_option("--frames", frames, "Stop after N frames");
    app.add_option("--seconds", seconds, "Stop after S simulated seconds");
    app.add_option("--fixed-dt", fixedDt, "Seconds per physics step")->check(CLI::PositiveNumber);
    app.add_option("--seed", seed, "Seed of every random source");
    CLI11_PARSE(app, argc, argv);

    Random::InitState(seed);
    World world;
    Time::SetFixedDeltaTime(static_cast<float>(fixedDt));
    const double frameTime = 1.0 / 60.0;
    if (frames <= 0 && seconds <= 0) frames = 600;
    for (long f = 1; (frames <= 0 || f <= frames) && (seconds <= 0 || Time::SinceStart() < seconds); ++f) {
        world.Frame(frameTime);
        if (f % 60 == 0) std::printf("frame %ld t=%.2f\n", f, Time::SinceStart());
    }
    return 0;
}
