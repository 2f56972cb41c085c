#pragma once
// Plays the game in a window, or headless without a display, printing one line per level.
#include "app/app_options.h"

/// Exit status: 0 on a normal end, 1 when the game could not start.
int RunApp(const AppOptions& options);
