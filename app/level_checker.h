#pragma once
// `fling check-levels`: loads every level of a table headlessly, lets the bot play each within a
// budget of simulated seconds, and prints one line per level and a summary.
#include <string>

#include "app/app_options.h"

struct LevelCheckOptions {
    /// Level table name under "LevelTables/"; "" = the table the AB draw picks.
    std::string table;
    /// Simulated seconds the bot gets per level.
    double budget = 60;
};

/// 0 only when every level loaded and was won.
int CheckLevels(const AppOptions& app, const LevelCheckOptions& options);
