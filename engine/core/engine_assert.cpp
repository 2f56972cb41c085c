/*
 * Prints the failed assertion and flushes it by hand, since abort need not flush open streams.
 */
#include "engine/core/engine_assert.h"

#include <cstdio>
#include <cstdlib>

void EngineAssertFailed(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s: %s\n", file, line, condition, message);
    std::fflush(stderr);
    std::abort();
}
