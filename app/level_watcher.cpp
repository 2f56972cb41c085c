/*
 * Keeps a snapshot of the write times of the .json files under the resource roots and reloads the
 * level when a later snapshot differs. Poll takes a new snapshot once the interval has passed,
 * stores it and calls Reload. Reload parses the template before it touches the running world, so a
 * file that does not parse leaves the current level playing, with the message from ShowError on
 * top. A good load swaps the level node under Main and removes that message.
 */
#include "app/level_watcher.h"

#include <cstdio>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/level.h"
#include "game/flow/main.h"

namespace {
constexpr auto kScanInterval = std::chrono::milliseconds(500);
}  // namespace

// The scan taken here is the baseline, so files already present at start do not count as changed.
LevelWatcher::LevelWatcher(World& world, Main& main, std::string levelPath)
    : world_(world),
      main_(main),
      levelPath_(std::move(levelPath)),
      times_(Scan()),
      nextScan_(std::chrono::steady_clock::now() + kScanInterval) {}

// Times are keyed by path, so an added or a deleted file makes the maps differ just as a saved one
// does.
LevelWatcher::FileTimes LevelWatcher::Scan() {
    FileTimes times;
    // With an error code the walk does not throw: a root that cannot be opened is passed over.
    std::error_code ec;
    for (const std::string& root : Resources::Roots()) {
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->path().extension() != ".json") continue;
            auto time = it->last_write_time(ec);
            // A file whose time cannot be read is left out, and the walk goes on, because
            // increment sets ec anew before the loop tests it.
            if (!ec) times[it->path().string()] = time;
        }
    }
    return times;
}

void LevelWatcher::Poll() {
    const auto now = std::chrono::steady_clock::now();
    if (now < nextScan_) return;
    nextScan_ = now + kScanInterval;
    FileTimes times = Scan();
    if (times == times_) return;
    // Stored before the reload, so a broken file is tried once per save and not again at each
    // scan.
    times_ = std::move(times);
    Reload();
}

void LevelWatcher::Reload() {
    // Parsed templates are cached: forget them so the saved files are read again.
    Resources::Clear();
    std::string parseError;
    std::shared_ptr<Template> level;
    const std::string file = Resources::FileFor<Template>(levelPath_);
    if (file.empty()) {
        parseError = levelPath_ + ": no such template";
    } else {
        // Errors reach the log as they are found; the first one is the one to show.
        int id = Log::Subscribe([&](std::string_view message, std::string_view, LogLevel level) {
            if (level != LogLevel::Info && parseError.empty()) parseError = std::string(message);
        });
        level = Resources::Load<Template>(levelPath_);
        Log::Unsubscribe(id);
        if (!level && parseError.empty()) parseError = levelPath_ + ": does not load";
    }
    if (!level) return ShowError(parseError);

    // Deactivated first: the game loop picks up the active level placed under Main.
    for (Level* playing : world_.FindObjectsOfType<Level>()) {
        playing->node()->SetActive(false);
        world_.Destroy(playing->node());
    }
    Node* fresh = level->Instantiate(world_, main_.node());
    // A tree without a Level at its root is destroyed again, so it does not stay behind under
    // Main.
    if (!fresh || !fresh->GetComponent<Level>()) {
        if (fresh) world_.Destroy(fresh);
        return ShowError(levelPath_ + ": the template has no Level component at its root");
    }
    error_.clear();
    if (Node* view = errorView_.Get()) world_.Destroy(view);
    std::printf("watch: reloaded %s\n", levelPath_.c_str());
    std::fflush(stdout);
}

void LevelWatcher::ShowError(const std::string& message) {
    error_ = message;
    std::fprintf(stderr, "watch: %s\n", message.c_str());
    Node* view = errorView_.Get();
    // A view that still exists is reused, so a second error just replaces the text.
    if (!view) {
        view = world_.CreateNode("WatchError");
        view->AddComponent<RectTransform>();
        auto* canvas = view->AddComponent<Canvas>();
        canvas->sortingOrder = 1000;  // over the game's own UI
        Node* label = world_.CreateNode("Message", view);
        auto* rect = label->AddComponent<RectTransform>();
        // The label spans 5% to 95% of the width and 30% to 70% of the height; a zero sizeDelta
        // adds nothing to that.
        rect->anchorMin = {0.05f, 0.3f};
        rect->anchorMax = {0.95f, 0.7f};
        rect->sizeDelta = {0, 0};
        auto* text = label->AddComponent<Text>();
        text->fontSize = 40;
        text->alignment = TextAnchor::MiddleCenter;
        text->color = Color(1.0f, 0.3f, 0.25f, 1.0f);
        text->raycastTarget = false;
        errorView_ = view;
    }
    if (Node* label = view->Find("Message")) label->GetComponent<Text>()->text = message;
}
