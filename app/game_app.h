#pragma once
// Starts the engine and the game from the main scene and runs it in a window or headless.
#include "app/app_options.h"

/// Exit status: 0 on a normal end, 1 when the game could not start.
int RunApp(const AppOptions& options);

/// The asset folder: the option if given, else $FLING_ASSETS, else the sources' assets folder.
std::string FindAssetRoot(const std::string& option);
