#include "app/level_checker.h"

#include <fmt/format.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/bot/autoplay_bot.h"
#include "app/game_session.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/asset.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "game/flow/level_table.h"
#include "game/flow/main.h"
#include "game/progress/master_data.h"
#include "game/progress/user_data.h"

namespace {
struct LevelResult {
    std::string path;
    /// Why the level was not played to an outcome ("" when it was).
    std::string problem;
    bool loaded = true;
    bool won = false;
    double seconds = 0;
    int kills = 0;
};

/// A worker reports on a pipe, one line each: "count N" (the first worker, once the table is read)
/// and finally "result" with its fields and the seconds it played, tab-separated. Those are frame
/// time, the clock a player watches (and the headless benchmark counts): hit stops slow game time
/// but not the frames that have to be run.
void WriteLine(int fd, const std::string& line) {
    std::string text = line + "\n";
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

/// Tabs and line breaks would split a report line.
std::string OneField(std::string_view text) {
    std::string field(text);
    std::replace_if(
        field.begin(), field.end(), [](char c) { return c == '\t' || c == '\n'; }, ' ');
    return field;
}

/// The worker: plays level `index` of the table from a fresh data folder and reports it on `out`.
int PlayLevel(const AppOptions& app, const LevelCheckOptions& options, int index, bool reportCount, int out) {
    AppOptions o = app;
    o.headless = true;
    // Left standing: the process ends right after its report, and tearing the world down first
    // would cost the worker as much as loading it did.
    GameSession& session = *new GameSession;
    if (!session.Configure(o)) return 1;
    // The game starts at the saved level; a fresh save pointing at this line of the table.
    UserData start = UserData::Load();
    start.level = index;
    start.Save();
    // The save's salt took random draws; every worker starts the game from the same state.
    Random::InitState(o.seed);
    // Only problems are worth reading among parallel workers.
    Log::SetEcho(false);
    std::optional<LevelResult> result;
    const int logId = Log::Subscribe([&](std::string_view message, std::string_view, LogLevel level) {
        if (level == LogLevel::Error || level == LogLevel::Exception)
            std::fprintf(stderr, "[level %d] %.*s\n", index + 1, static_cast<int>(message.size()),
                         message.data());
        // The loop skips a level that does not load; the skipped line is this worker's result.
        if (level == LogLevel::Error && message.rfind("Path: ", 0) == 0 && !result) {
            LevelResult r;
            r.path = std::string(message.substr(6, message.find(' ', 6) - 6));
            r.problem = std::string(message);
            r.loaded = false;
            result = r;
        }
    });
    if (!session.Start(true)) return 1;
    session.world().System<AutoplayBot>();
    Main& main = session.main();
    double levelStart = 0;
    std::string playing;
    main.OnLevelStarted.Add([&](const LevelReport& r) {
        levelStart = Time::SinceStart();
        playing = r.path;
    });
    main.OnLevelEnded.Add([&](const LevelReport& r) {
        if (result) return;
        LevelResult played;
        played.path = r.path;
        played.won = r.outcome == LevelOutcome::Completed;
        played.seconds = r.seconds;
        played.kills = r.kills;
        result = played;
    });

    constexpr double kStartLimit = 30;
    for (long frame = 0; !result; ++frame) {
        session.world().Frame(o.frameTime);
        if (frame == 0 && reportCount) WriteLine(out, fmt::format("count {}", main.levelPaths.size()));
        if (result) break;
        if (!playing.empty() && Time::SinceStart() - levelStart > options.budget) {
            LevelResult over;
            over.path = playing;
            over.seconds = Time::SinceStart() - levelStart;
            result = over;  // over budget: not won
        } else if (playing.empty() && Time::SinceStart() > kStartLimit) {
            LevelResult stuck;
            stuck.path = index < static_cast<int>(main.levelPaths.size()) ? main.levelPaths[index] : "?";
            stuck.problem = fmt::format("no level started within {} s", kStartLimit);
            result = stuck;
        }
    }
    Log::Unsubscribe(logId);
    WriteLine(out, fmt::format("result\t{:d}\t{:d}\t{:.3f}\t{}\t{}\t{}\t{:.3f}", result->loaded, result->won,
                               result->seconds, result->kills, OneField(result->path),
                               OneField(result->problem), Time::UnscaledSinceStart()));
    return 0;
}

struct Worker {
    int index = 0;
    pid_t pid = -1;
    int fd = -1;
    /// What has been read from the pipe and not yet taken as a line.
    std::string buffer;
    std::filesystem::path dataDir;
};

/// Starts a worker process; its world and data folder are its own.
std::optional<Worker> Spawn(const AppOptions& app, const LevelCheckOptions& options, int index,
                            bool reportCount, const std::filesystem::path& root) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    AppOptions o = app;
    o.dataDir = (root / fmt::format("level-{}", index + 1)).string();
    std::error_code error;
    std::filesystem::create_directories(o.dataDir, error);
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        close(fds[0]);
        const int status = PlayLevel(o, options, index, reportCount, fds[1]);
        std::fflush(stdout);
        std::fflush(stderr);
        // Leave without the parent's exit handlers: this process is a copy of it.
        _exit(status);
    }
    close(fds[1]);
    return Worker{index, pid, fds[0], {}, o.dataDir};
}

/// The next line from the worker's pipe; none at its end.
std::optional<std::string> ReadLine(Worker& w) {
    for (;;) {
        if (size_t end = w.buffer.find('\n'); end != std::string::npos) {
            std::string line = w.buffer.substr(0, end);
            w.buffer.erase(0, end + 1);
            return line;
        }
        char chunk[4096];
        const ssize_t n = read(w.fd, chunk, sizeof chunk);
        if (n <= 0) return std::nullopt;
        w.buffer.append(chunk, static_cast<size_t>(n));
    }
}

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    for (size_t start = 0;;) {
        const size_t end = line.find('\t', start);
        fields.push_back(line.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) return fields;
        start = end + 1;
    }
}

/// Reads the worker's report after it has ended; a worker that ended without one gives its status.
LevelResult Collect(Worker& w, int status, double& simulated) {
    LevelResult r;
    while (std::optional<std::string> line = ReadLine(w)) {
        const std::vector<std::string> f = SplitTabs(*line);
        if (f.size() != 8 || f[0] != "result") continue;
        r.loaded = f[1] == "1";
        r.won = f[2] == "1";
        r.seconds = std::atof(f[3].c_str());
        r.kills = std::atoi(f[4].c_str());
        r.path = f[5];
        r.problem = f[6];
        simulated += std::atof(f[7].c_str());
        return r;
    }
    r.path = fmt::format("line {} of the table", w.index + 1);
    r.problem = WIFSIGNALED(status) ? fmt::format("the worker crashed (signal {})", WTERMSIG(status))
                                    : fmt::format("the worker stopped without a result (exit {})",
                                                  WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return r;
}

/// The levels of the table, when --table names it (otherwise the game draws one).
std::vector<std::string> KnownLevelPaths(const AppOptions& app) {
    if (app.table.empty()) return {};
    std::shared_ptr<TextAsset> table = Resources::Load<TextAsset>("LevelTables/" + app.table);
    return table ? LevelTablePaths(table->text) : std::vector<std::string>{};
}

/// Workers are copies of this process, so what it has parsed each of them finds parsed: the
/// scene, the first level (which brings the stage and the prefabs levels share), the hand a new
/// player holds and the sounds the game loads at start. Only a clean read is kept, so a worker
/// still sees every problem itself.
void WarmUp(const AppOptions& app, const std::vector<std::string>& levels) {
    Log::SetEcho(false);
    bool clean = true;
    const int logId = Log::Subscribe([&](std::string_view, std::string_view, LogLevel level) {
        if (level != LogLevel::Info) clean = false;
    });
    Resources::Load<Template>(app.scene);
    if (!levels.empty()) Resources::Load<Template>(levels.front());
    if (const MasterData hands; !hands.hands.empty())
        Resources::Load<Template>("Hands/" + hands.hands.front().name);
    for (const std::string& sound : Resources::PathsIn<AudioClip>("Sounds"))
        Resources::Load<AudioClip>(sound);
    Log::Unsubscribe(logId);
    Log::SetEcho(true);
    if (!clean) Resources::Clear();
}

/// Longest levels first, so that none starts last and keeps one core busy after the rest are
/// done. A level's length is guessed from its enemies, which the bot must all defeat.
std::vector<int> PlayOrder(const std::vector<std::string>& levels, size_t count) {
    std::vector<int> order(count);
    for (size_t i = 0; i < count; ++i) order[i] = static_cast<int>(i);
    if (levels.size() != count) return order;
    std::vector<int> enemies(count, 0);
    for (size_t i = 0; i < count; ++i) {
        const std::string file = Resources::FileFor<Template>(levels[i]);
        if (file.empty()) continue;
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (size_t at = text.find("\"Prefabs/Enemy\""); at != std::string::npos;
             at = text.find("\"Prefabs/Enemy\"", at + 1))
            ++enemies[i];
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return enemies[static_cast<size_t>(a)] > enemies[static_cast<size_t>(b)];
    });
    return order;
}

int CoreCount() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return 1;
}

/// Where the run's folder goes: $TMPDIR when set, else memory when the system has a folder for it,
/// as the workers' saves are thrown away and syncing them to a disk would only cost time.
std::filesystem::path RunFolderParent() {
    const char* tmpdir = std::getenv("TMPDIR");
    std::error_code error;
    if ((!tmpdir || !*tmpdir) && std::filesystem::is_directory("/dev/shm", error) &&
        access("/dev/shm", W_OK | X_OK) == 0)
        return "/dev/shm";
    return std::filesystem::temp_directory_path(error);
}

/// A folder of its own for the run, removed with everything the workers wrote.
struct RunFolder {
    std::filesystem::path path;
    RunFolder() {
        const std::filesystem::path parent = RunFolderParent();
        if (parent.empty()) return;
        std::string pattern = (parent / "fling-check-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~RunFolder() {
        std::error_code error;
        if (!path.empty()) std::filesystem::remove_all(path, error);
    }
};
}  // namespace

int CheckLevels(const AppOptions& app, const LevelCheckOptions& options) {
    AppOptions o = app;
    if (!o.seeded) {
        o.seeded = true;
        o.seed = 1;
    }
    RunFolder folder;
    if (folder.path.empty()) {
        std::fprintf(stderr, "fling check-levels: cannot make a temporary folder\n");
        return 1;
    }
    const auto wallStart = std::chrono::steady_clock::now();
    const int jobs = options.jobs > 0 ? options.jobs : CoreCount();

    // This process reads assets as the game does, in a data folder of its own.
    GameSession setup;
    AppOptions setupOptions = o;
    setupOptions.dataDir = (folder.path / "warm-up").string();
    std::error_code error;
    std::filesystem::create_directories(setupOptions.dataDir, error);
    if (!setup.Configure(setupOptions)) {
        std::fprintf(stderr, "fling check-levels: the game did not start\n");
        return 1;
    }
    const std::vector<std::string> levels = KnownLevelPaths(o);
    size_t expected = levels.size();
    std::vector<int> order = PlayOrder(levels, expected);
    std::vector<Worker> running;
    size_t next = 0;
    if (expected == 0) {
        // The game draws its table: the first worker reads it and tells its length, while this
        // process warms up for the rest.
        std::optional<Worker> first = Spawn(o, options, 0, true, folder.path);
        if (!first) {
            std::fprintf(stderr, "fling check-levels: cannot start a worker process\n");
            return 1;
        }
        WarmUp(o, levels);
        std::optional<std::string> countLine = ReadLine(*first);
        if (!countLine || std::sscanf(countLine->c_str(), "count %zu", &expected) != 1 || expected == 0) {
            int status = 0;
            waitpid(first->pid, &status, 0);
            close(first->fd);
            std::fprintf(stderr, "fling check-levels: the game did not start\n");
            return 1;
        }
        order = PlayOrder({}, expected);
        running.push_back(std::move(*first));
        next = 1;
    } else {
        WarmUp(o, levels);
    }

    std::vector<std::optional<LevelResult>> results(expected);
    double simulated = 0;
    while (next < expected || !running.empty()) {
        while (next < expected && static_cast<int>(running.size()) < jobs) {
            std::optional<Worker> w = Spawn(o, options, order[next], false, folder.path);
            if (!w) break;
            running.push_back(std::move(*w));
            ++next;
        }
        if (running.empty()) break;  // no worker could start
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) break;
        auto w =
            std::find_if(running.begin(), running.end(), [pid](const Worker& x) { return x.pid == pid; });
        if (w == running.end()) continue;
        results[static_cast<size_t>(w->index)] = Collect(*w, status, simulated);
        close(w->fd);
        // Gone as soon as it is read: the run's folder may be in memory.
        std::error_code removeError;
        std::filesystem::remove_all(w->dataDir, removeError);
        running.erase(w);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    int won = 0, failed = 0;
    size_t played = 0;
    for (size_t i = 0; i < expected; ++i) {
        if (!results[i]) continue;
        ++played;
        const LevelResult& r = *results[i];
        if (!r.loaded)
            std::printf("%3zu  %-40s  load error: %s\n", i, r.path.c_str(), r.problem.c_str());
        else if (!r.problem.empty())
            std::printf("%3zu  %-40s  %s\n", i, r.path.c_str(), r.problem.c_str());
        else
            std::printf("%3zu  %-40s  loaded  %-7s  %6.2f s  kills %d\n", i, r.path.c_str(),
                        r.won ? "won" : "NOT WON", r.seconds, r.kills);
        (r.won ? won : failed)++;
    }
    const bool complete = played == expected;
    std::printf("%d of %zu levels won%s\n", won, expected, complete ? "" : " (the run stopped early)");
    std::printf("simulated %.1f s in %.2f s on %d workers: %.0fx real time\n", simulated, wall, jobs,
                wall > 0 ? simulated / wall : 0.0);
    return complete && failed == 0 ? 0 : 1;
}
