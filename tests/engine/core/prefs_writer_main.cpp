// Saves ever larger values into a prefs store until it is killed, printing each value once its
// Save has returned. Usage: prefs_writer <store file>
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/core/prefs.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: prefs_writer <store file>\n");
        return 2;
    }
    if (!Prefs::Open(argv[1])) return 1;
    // A writer whose parent died stops by itself.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::string padding(2000, 'x');
    for (int value = Prefs::GetInt("counter") + 1; std::chrono::steady_clock::now() < deadline; ++value) {
        Prefs::SetInt("counter", value);
        Prefs::SetString("check", "value-" + std::to_string(value));
        padding[static_cast<size_t>(value) % padding.size()] = static_cast<char>('a' + value % 26);
        Prefs::SetString("padding", padding);
        Prefs::SetFloat("half", static_cast<float>(value) / 2);
        if (!Prefs::Save()) return 1;
        std::printf("%d\n", value);
        std::fflush(stdout);
    }
    return 0;
}
