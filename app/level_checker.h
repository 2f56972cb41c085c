#pragma once
// `fling check-levels`: the bot plays every line of a level table once, each level in a worker
// process of its own from a fresh data folder (so no save, prefs or earlier level can leak in),
// and one line per level is printed in table order, then a summary. Workers are forked from a
// process that has read the assets every level shares, and the levels likely to take longest
// start first. The table is the app's --table (default: the drawn one). The player's data folder
// is never used.
#include <string>

#include "app/app_options.h"

struct LevelCheckOptions {
    /// Simulated seconds the bot gets per level.
    double budget = 60;
    /// Worker processes at a time; 0: one per core this process may run on.
    int jobs = 0;
};

/// 0 only when every level loaded and was won.
int CheckLevels(const AppOptions& app, const LevelCheckOptions& options);
