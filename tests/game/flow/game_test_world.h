#pragma once
// A game world for flow tests: a fresh data directory and asset root, the game's components
// registered, and a Main built in code (system service and main UI as children), with every level
// start and end recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/json_record.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/engine_state.h"
#include "engine/ui/text.h"
#include "game/flow/level.h"
#include "game/flow/main.h"
#include "game/flow/main_ui.h"
#include "game/progress/ab_tests.h"
#include "game/register_game_components.h"
#include "services/hypercasual/system_service.h"
#include "tests/services/log_capture.h"
#include "tests/services/temp_data_dir.h"

class GameTestWorld : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        assets = data.path / "assets";
        std::filesystem::create_directories(assets);
        Resources::SetRoot(assets.string());
        Resources::Clear();
        RegisterCoreAssetLoaders();
        RegisterAllComponents(ComponentRegistry::Get());
        Log::SetEditor(false);
        Random::InitState(1);
    }
    void TearDown() override {
        world.reset();
        ResetEngineState();
    }

    void WriteAsset(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = assets / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    /// A level without enemies or rule: only the test ends it.
    void WriteManualLevel(const std::string& name, float completeDelay = 0) const {
        WriteAsset("Levels/" + name + ".json",
                   R"({"name": ")" + name +
                       R"(", "components": [{"type": "Level", "levelCompleteDelayTime": )" +
                       std::to_string(completeDelay) + "}]}");
    }
    void WriteTable(const std::string& name, const std::string& text) const {
        WriteAsset("LevelTables/" + name + ".txt", text);
    }
    /// As if an earlier start had drawn these groups.
    static void StoreDrawnGroups(const std::string& levelTable, const std::string& levelLoop) {
        Zenlo::HyperCasual::SystemService::SaveData record;
        record.testGroupAssigned = true;
        record.testGroupValues = {"LevelTable_" + levelTable, "ColorVariation_Original",
                                  "NormalReact_v036_default_off", "LevelLoop_" + levelLoop};
        Prefs::SetString(Zenlo::HyperCasual::SystemService::SaveDataKey, JsonRecord::ToJson(record));
        Prefs::Save();
    }
    static void StoreUserLevel(int level) {
        UserData user;
        user.level = level;
        user.Save();
    }

    /// Builds the scene (Main with the given tables, a system service and a main UI) and runs the
    /// first frame, in which Main starts. `beforeStart` may add to the scene first.
    void StartMain(const std::vector<std::string>& tables,
                   const std::function<void(Main&)>& beforeStart = {}) {
        world = std::make_unique<World>();
        Node* root = world->CreateNode("Main");
        Node* service = world->CreateNode("SystemService", root);
        Node* ui = world->CreateNode("MainUi", root);
        main = root->AddComponent<Main>();
        main->systemService = service->AddComponent<Zenlo::HyperCasual::SystemService>();
        main->mainUi = ui->AddComponent<MainUi>();
        main->mainUi->levelText = world->CreateNode("LevelText", ui)->AddComponent<Text>();
        for (const std::string& table : tables) {
            main->levelTables.emplace_back();
            main->levelTables.back().Load("LevelTables/" + table);
        }
        main->OnLevelStarted.Add([this](const LevelReport& r) { started.push_back(r); });
        main->OnLevelEnded.Add([this](const LevelReport& r) { ended.push_back(r); });
        if (beforeStart) beforeStart(*main);
        Frame();
    }

    void Frame(double dt = kFrame) { world->Frame(dt); }
    void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    /// Frames until `done` holds, at most `maxFrames`; true when it held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames && !done(); ++i) Frame();
        return done();
    }
    bool HeaderShown() const { return main->mainUi->levelText->node()->ActiveSelf(); }
    const std::string& LevelText() const { return main->mainUi->levelText->text; }
    Level* CurrentLevel() const { return main ? main->level.Get() : nullptr; }
    std::string CurrentPath() const { return started.empty() ? std::string() : started.back().path; }
    static UserData SavedUser() { return UserData::Load(); }

    TempDataDir data;
    LogCapture log;
    std::filesystem::path assets;
    std::unique_ptr<World> world;
    Main* main = nullptr;
    std::vector<LevelReport> started;
    std::vector<LevelReport> ended;
};
