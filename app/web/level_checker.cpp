#include "app/level_checker.h"

#include <cstdio>

// Each level is checked in a worker process of its own, and a page cannot start processes.
int CheckLevels(const AppOptions&, const LevelCheckOptions&) {
    std::fprintf(stderr,
                 "fling: check-levels needs worker processes, which a web page cannot start; "
                 "run it in the desktop build\n");
    return 2;
}
