#pragma once
// `fling check-levels`: loads every level of a table headlessly, lets the bot play each within a
// budget of simulated seconds, and prints one line per level and a summary. The table is the
// app's --table (default: the drawn one).
#include <string>

#include "app/app_options.h"

struct LevelCheckOptions {
    /// Simulated seconds the bot gets per level.
    double budget = 60;
};

/// 0 only when every level loaded and was won.
int CheckLevels(const AppOptions& app, const LevelCheckOptions& options);
