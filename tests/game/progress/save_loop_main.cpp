// Saves the user record in a tight loop with a changing size, so the crash test can kill it mid-write.
#include <cstdio>
#include <string>

#include "engine/core/data_paths.h"
#include "engine/core/log.h"
#include "game/progress/user_data.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DATA_DIR\n", argv[0]);
        return 2;
    }
    DataPaths::SetPersistentDataPath(argv[1]);
    UserData user;
    for (int i = 0;; ++i) {
        user.level = i;
        user.killCount = i * 3;
        // Between 0 and 200 owned names: the file grows and shrinks by kilobytes.
        user.handNames.assign(static_cast<size_t>((i * 37) % 200), "HandElephantNose" + std::to_string(i));
        user.Save();
        if (i == 0) {
            std::printf("ready\n");
            std::fflush(stdout);
        }
    }
}
